// Any bytes given as the stand-in host's settings file either load, with every delay in range
// and every file name plain, or are refused with HostSettingsError.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/HostFiles.h"
#include "host/HostSettings.h"

namespace {

// The process id keeps fuzzing processes that run side by side from overwriting each other's file.
// The path is built once, at the first call.
const std::filesystem::path& settingsFile() {
    static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                              ("fuzz-host-settings-" + std::to_string(::getpid()) + ".json");
    return file;
}

bool delayInRange(int ms) {
    // These bounds repeat the ones in HostSettings.cpp, so a change of the limit there has to be
    // made here too.
    return ms >= 0 && ms <= 600000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // Truncation drops the tail of a longer earlier input, and the enclosing block closes the
        // stream so that load reads every byte written.
        std::ofstream out(settingsFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Only HostSettingsError counts as a refusal; an exception of another type leaves this
    // function and ends the run as a finding.
    try {
        HostSettings s = HostSettings::load(settingsFile());
        for (int ms : {s.readyDelayMs, s.remoteConfigDelayMs, s.sceneChangeAdMs, s.embedAdMs})
            if (!delayInRange(ms)) std::abort();
        for (const std::string& name : {s.catalogueFile, s.remoteConfigFile, s.webFolder, s.trackingLogFile,
                                        s.eventLogFile, s.notificationsFile})
            if (!hostfiles::inside(".", name)) std::abort();
    } catch (const HostSettingsError&) {
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove(settingsFile(), ec);
    });
    return 0;
}
