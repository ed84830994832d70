/*
 * Bundles the identity constants for the runtime. use also resets the system facts, so none read
 * under an earlier identity stay in force.
 */
#include "layout/GameIdentity.h"

#include "rt/picture_loader.h"

namespace game_identity {

rt::AppIdentity appIdentity() {
    return {.descriptorFile = DESCRIPTOR_FILE,
            .storageName = STORAGE_NAME,
            .appFolderVariable = APP_DIR_VARIABLE,
            .storageFolderVariable = STORAGE_DIR_VARIABLE};
}

void use() {
    rt::setAppIdentity(appIdentity());
    rt::resetSystemFacts();
    rt::setPictureUserAgent(PICTURE_USER_AGENT);
}

}  // namespace game_identity
