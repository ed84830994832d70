/*
 * Loads an art pack from a packed file, from bytes or from a folder, and answers look-ups on what
 * was loaded. open passes the file's bytes to fromMemory; that and fromDirectory each build a
 * FileSource, run loadLibrary on it and wrap the resulting Library. The source is dropped when the
 * load ends, and the const, shared Library serves later calls. What goes wrong inside a load comes
 * out as an ArtError naming the pack.
 */
#include "rt/art_pack.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "art_library.h"

namespace rt {

namespace {

// Empty parts are left out: pack "ui.zip", symbol "Button", no field and problem "is missing"
// give: art pack "ui.zip", symbol "Button": is missing.
std::string describe(const std::string& pack, const std::string& symbol, const std::string& field,
                     const std::string& problem) {
    std::string s = "art pack \"" + pack + "\"";
    if (!symbol.empty()) s += ", symbol \"" + symbol + "\"";
    if (!field.empty()) s += ", field \"" + field + "\"";
    return s + ": " + problem;
}

std::string baseName(const std::string& path) {
    std::filesystem::path p(path);
    std::string name = p.filename().string();
    // For "art/ui/" filename() is empty, and the parent path "art/ui" gives "ui".
    if (name.empty()) name = p.parent_path().filename().string();  // a folder given with a trailing slash
    return name.empty() ? path : name;
}

// Whatever goes wrong while reading a pack ends as an ArtError naming it.
template <class F>
std::shared_ptr<ArtPack> guardedLoad(const std::string& packName, F&& load) {
    try {
        return std::make_shared<ArtPack>(load());
    } catch (const ArtError&) {
        // Passed on unchanged, as it may already name a symbol and field. This handler must come
        // first: ArtError is a std::runtime_error, so the one below would catch it and lose those
        // details.
        throw;
    } catch (const std::exception& e) {
        throw ArtError(packName, "", "", std::string("cannot be read: ") + e.what());
    }
}

}  // namespace

// The base class is initialised before the members, so describe still sees the full strings that
// are moved from afterwards.
ArtError::ArtError(std::string pack, std::string symbol, std::string field, const std::string& problem)
    : std::runtime_error(describe(pack, symbol, field, problem)),
      pack_(std::move(pack)),
      symbol_(std::move(symbol)),
      field_(std::move(field)),
      problem_(problem) {}

std::shared_ptr<ArtPack> ArtPack::open(const std::string& path) {
    const std::string name = baseName(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ArtError(name, "", "", "the file cannot be opened: " + std::string(std::strerror(errno)));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw ArtError(name, "", "", "the file cannot be read");
    return fromMemory(bytes.str(), name);
}

std::shared_ptr<ArtPack> ArtPack::fromMemory(const std::string& bytes, const std::string& packName) {
    return guardedLoad(packName, [&] {
        auto files = art_detail::zipFiles(bytes, packName);
        return art_detail::loadLibrary(packName, *files);
    });
}

std::shared_ptr<ArtPack> ArtPack::fromDirectory(const std::string& path) {
    const std::string name = baseName(path);
    if (!std::filesystem::is_directory(path)) throw ArtError(name, "", "", "is not a folder");
    return guardedLoad(name, [&] {
        auto files = art_detail::directoryFiles(path);
        return art_detail::loadLibrary(name, *files);
    });
}

// The look-ups use library_ without a null check, so it must point to a library.
ArtPack::ArtPack(std::shared_ptr<const art_detail::Library> library) : library_(std::move(library)) {}
ArtPack::~ArtPack() = default;

const std::string& ArtPack::name() const {
    return library_->packName;
}

std::string ArtPack::documentClass() const {
    return library_->documentClass;
}

bool ArtPack::hasSymbol(const std::string& className) const {
    return library_->symbols.count(className) != 0;
}

// An unknown name throws here, while info and sound answer it with nullptr.
std::shared_ptr<DisplayObject> ArtPack::create(const std::string& className) const {
    auto it = library_->symbols.find(className);
    if (it == library_->symbols.end()) throw ArtError(name(), className, "", "the pack has no such symbol");
    return art_detail::instantiate(*it->second);
}

// The object is built before its type is known; if it is no Clip, it is dropped and the error
// names the "kind" field.
std::shared_ptr<Clip> ArtPack::createClip(const std::string& className) const {
    auto clip = std::dynamic_pointer_cast<Clip>(create(className));
    if (!clip) throw ArtError(name(), className, "kind", "is a sprite, and a clip is needed here");
    return clip;
}

// The pointer leads into the library's own symbol, so it must not be used after the library is
// gone.
const ArtSymbolInfo* ArtPack::info(const std::string& className) const {
    auto it = library_->symbols.find(className);
    return it == library_->symbols.end() ? nullptr : &it->second->info;
}

// Names come out sorted, since the library keeps its symbols in a std::map.
std::vector<std::string> ArtPack::symbolNames() const {
    std::vector<std::string> names;
    for (const auto& [n, s] : library_->symbols) names.push_back(n);
    return names;
}

std::shared_ptr<const SoundData> ArtPack::sound(const std::string& soundName) const {
    auto it = library_->sounds.find(soundName);
    return it == library_->sounds.end() ? nullptr : it->second;
}

std::vector<std::string> ArtPack::soundNames() const {
    std::vector<std::string> names;
    for (const auto& [n, s] : library_->sounds) names.push_back(n);
    return names;
}

void ArtPack::addSoundsTo(SoundLibrary& library) const {
    for (const auto& [n, s] : library_->sounds) library.add(n, s);
}

}  // namespace rt
