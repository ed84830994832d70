#include "rt/system.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace rt {

namespace {

std::optional<SystemFacts>& factsInForce() {
    static std::optional<SystemFacts> facts;
    return facts;
}

AppIdentity& identityInForce() {
    static AppIdentity identity;
    return identity;
}

ExtensionProvider& provider() {
    static ExtensionProvider p;
    return p;
}

std::string envOr(const std::string& name, const std::string& fallback) {
    if (name.empty()) return fallback;
    const char* v = std::getenv(name.c_str());
    return v && *v ? std::string(v) : fallback;
}

std::string detectOsName() {
#if defined(_WIN32)
    return "windows";
#elif defined(__APPLE__)
    return "macos";
#else
    utsname u{};
    if (uname(&u) != 0) return "linux";
    return "linux " + majorMinor(u.release);
#endif
}

std::filesystem::path programFile() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

std::string programFolder() {
    auto exe = programFile();
    std::error_code ec;
    if (exe.empty()) return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

std::string fallbackStorageName(const AppIdentity& identity) {
    if (!identity.storageName.empty()) return identity.storageName;
    std::string own = programFile().filename().string();
    return own.empty() ? "app" : own;
}

// A descriptor is a small text file; anything larger is not one of ours.
constexpr std::streamsize MAX_DESCRIPTOR_BYTES = 1 << 20;

std::optional<std::string> readDescriptor(const std::string& folder, const std::string& file) {
    if (file.empty()) return std::nullopt;
    std::ifstream in(std::filesystem::path(folder) / file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(static_cast<std::size_t>(MAX_DESCRIPTOR_BYTES) + 1, '\0');
    in.read(text.data(), MAX_DESCRIPTOR_BYTES + 1);
    if (in.gcount() > MAX_DESCRIPTOR_BYTES) return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

std::string dataHome() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return x;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share";
    return std::filesystem::temp_directory_path().string();
}

}  // namespace

std::string languageFromLocale(const std::string& locale) {
    std::string base = locale.substr(0, locale.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX") return "en";
    for (char& c : base)
        if (c == '_') c = '-';
    return base;
}

std::string majorMinor(const std::string& release) {
    std::size_t firstDot = release.find('.');
    if (firstDot == std::string::npos) return release;
    std::size_t end = firstDot + 1;
    while (end < release.size() && std::isdigit(static_cast<unsigned char>(release[end]))) ++end;
    return release.substr(0, end);
}

std::string storageNameForAppId(const std::optional<std::string>& descriptor, const std::string& fallback) {
    if (!descriptor) return fallback;
    const std::string& d = *descriptor;
    std::size_t open = d.find("<id>");
    if (open == std::string::npos) return fallback;
    open += 4;
    std::size_t close = d.find("</id>", open);
    if (close == std::string::npos) return fallback;
    std::string id = d.substr(open, close - open);
    if (id.empty() || id == "." || id == ".." || id.size() > 128) return fallback;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return fallback;
    return id;
}

const AppIdentity& appIdentity() {
    return identityInForce();
}

void setAppIdentity(AppIdentity identity) {
    identityInForce() = std::move(identity);
}

SystemFacts detectSystemFacts() {
    const AppIdentity& app = appIdentity();
    SystemFacts f;
    f.osName = detectOsName();
    f.language = languageFromLocale(envOr("LC_ALL", envOr("LC_MESSAGES", envOr("LANG", ""))));
    f.applicationFolder = envOr(app.appFolderVariable, programFolder());
    f.appDescriptor = readDescriptor(f.applicationFolder, app.descriptorFile);
    std::string own = envOr(app.storageFolderVariable, "");
    if (own.empty()) {
        std::string base = dataHome() + "/" + storageNameForAppId(f.appDescriptor, fallbackStorageName(app));
        f.storageFolder = base;
        f.debugStorageFolder = base + "-debug";
    } else {
        f.storageFolder = own;
        f.debugStorageFolder = own + "-debug";
    }
    return f;
}

const SystemFacts& systemFacts() {
    auto& facts = factsInForce();
    if (!facts) facts = detectSystemFacts();
    return *facts;
}

void setSystemFacts(SystemFacts facts) {
    factsInForce() = std::move(facts);
}

void resetSystemFacts() {
    factsInForce().reset();
}

std::shared_ptr<ExtensionContext> createExtensionContext(const std::string& extensionId,
                                                         const std::string& contextType) {
    if (!provider()) return nullptr;
    return provider()(extensionId, contextType);
}

void setExtensionProvider(ExtensionProvider p) {
    provider() = std::move(p);
}

}  // namespace rt
