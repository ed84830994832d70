#include "api/AppWallAPI.h"

#include "api/API.h"
#include "api/HostCommands.h"

void AppWallAPI::showLogo() {
    if (API::isReady()) API::apiCall(HostCommand::SHOW_APP_STORE_LOGO);
}

void AppWallAPI::hideLogo() {
    API::addAPICall(HostCommand::HIDE_APP_STORE_LOGO);
}

void AppWallAPI::open() {
    if (API::isReady()) API::apiCall(HostCommand::OPEN_APP_STORE);
}

Value AppWallAPI::getData() {
    if (!API::isReady()) return Value();
    return API::apiCall(HostCommand::GET_APP_STORE_DATA);
}
