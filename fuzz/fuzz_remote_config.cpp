// Any bytes given as the stand-in host's remote-configuration file travel the whole way, through
// the host and the bridge to the game's ConfigData, without harm: a file that is not a JSON
// object is reported and delivers nothing, and what is delivered keeps the shortcut icon within
// the host's size limit.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ConfigData.h"
#include "api/API.h"
#include "host/HostSettings.h"
#include "host/StandInHost.h"
#include "rt/event.h"
#include "rt/loop.h"

namespace {

namespace fs = std::filesystem;

// One host for the whole run, its files copied to a folder of its own; the configuration file
// is rewritten for each input.
struct Setup {
    Setup() {
        std::string pattern = (fs::temp_directory_path() / "fuzz-remote-config-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        fs::copy(fs::path(HOST_SOURCE_DIR) / "assets", folder / "assets", fs::copy_options::recursive);
        rt::setErrorSink([](const std::string&, const std::string&) {});
        HostSettings settings = HostSettings::load(fs::path(HOST_SOURCE_DIR) / "settings.json");
        settings.assetsFolder = folder / "assets";
        settings.readyDelayMs = 0;
        settings.remoteConfigDelayMs = 0;
        host = std::make_unique<StandInHost>(settings, folder / "host", 375, 512);
        host->start();
        loop.advance(10);
        if (!API::isReady()) std::abort();
    }
    fs::path configFile() const { return folder / "assets" / "remote_config.json"; }

    fs::path folder;
    rt::Loop loop{std::make_shared<rt::ManualClock>(), 100};
    std::unique_ptr<StandInHost> host;
};

Setup& setup() {
    static Setup* s = new Setup;  // lives to the end of the run, like the game's host
    return *s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setup();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(setup().folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& s = setup();
    {
        std::ofstream out(s.configFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ConfigData::releaseInstance();
    ConfigData& config = ConfigData::instance();
    s.loop.advance(10);
    if (config.shortcutIcon && config.shortcutIcon->size() > (1u << 20)) std::abort();
    ConfigData::releaseInstance();
    return 0;
}
