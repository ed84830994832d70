/*
 * Turns an art source folder into a map from pack paths to bytes. A Gatherer does the work of one
 * call: it parses the library, adds the theme's parameters, merges the included parts, fills the
 * placeholders, then copies the named files and renders the sounds. The order matters, because
 * later stages read what earlier ones left in the parameters and in the library. Input it refuses
 * ends the run with an ArtError that carries the pack and the field, plus the symbol or sound
 * where one is known. Nothing is written to disk here; the result exists only in memory.
 */
#include "packer.h"

#include <fstream>
#include <set>
#include <sstream>

#include "art_json.h"
#include "ogg_vorbis.h"
#include "synth.h"

namespace artpack {

namespace {

using rt::ArtError;
using rt::art_detail::ArtField;
using rt::art_detail::Json;

constexpr const char* kLibraryFile = "library.json";

// An empty optional means the file could not be opened. A file that opens but holds nothing gives
// an empty string, so callers can tell the two apart.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // Calling str() on an rvalue lets a C++20 library hand over its buffer instead of copying it.
    return std::move(out).str();
}

// Works on the text alone, without touching the disk. "img/a.svg" passes; "/a.svg", "img\a.svg",
// "../a.svg" and "img//a.svg" do not.
bool isSafePath(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    std::stringstream parts(p);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    // getline yields no empty last part for "img/", so a trailing slash has to be caught
    // separately.
    return p.back() != '/';
}

// Finds the symbol to name in an error: "symbols.hero.frames[2].graphic" gives "hero", and a path
// outside the symbols gives an empty text. When neither '.' nor '[' follows, both finds return
// npos and the whole rest is kept.
std::string symbolOfPath(const std::string& path) {
    const std::string prefix = "symbols.";
    if (path.rfind(prefix, 0) != 0) return "";
    std::string rest = path.substr(prefix.size());
    return rest.substr(0, std::min(rest.find('.'), rest.find('[')));
}

// The text must be longer than the ending, so a file called just ".svg" does not count as having
// that extension. Case matters too.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A sound's file name inside the pack: its name, kept to characters every file system takes.
std::string soundFileName(const std::string& name, const std::string& extension,
                          std::set<std::string>& taken) {
    // Different sound names can shrink to the same base: "hit!" and "hit?" both become "hit_". The
    // first gets "sounds/hit_.wav" and the second "sounds/hit__2.wav".
    std::string base;
    // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
    for (char c : name) base += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '_';
    std::string file = "sounds/" + base + extension;
    // The extension is part of what is compared, so a .wav and an .ogg may share a base name
    // without a number.
    for (int n = 2; taken.count(file) != 0; ++n)
        file = "sounds/" + base + "_" + std::to_string(n) + extension;
    taken.insert(file);
    return file;
}

// Holds the state of one gathering. Neither params_ nor files_ is reset by a method for reuse, so
// each pack gets an object of its own.
class Gatherer {
  public:
    Gatherer(std::string folder, std::string pack) : folder_(std::move(folder)), pack_(std::move(pack)) {}

    PackFiles run(const Params& params) {
        auto text = readFile(folder_ + "/" + kLibraryFile);
        if (!text) throw ArtError(pack_, "", kLibraryFile, "is missing from " + folder_);
        Json source;
        try {
            // A duplicate key is reported apart from other parse errors because it brings a path,
            // from which the field and the symbol can be named.
            source = rt::art_detail::parseStrictJson(*text);
        } catch (const rt::art_detail::DuplicateKey& e) {
            throw ArtError(pack_, symbolOfPath(e.path), e.path,
                           "is given twice in its object; only one can count");
        } catch (const std::exception& e) {
            throw ArtError(pack_, "", kLibraryFile, std::string("is not valid JSON: ") + e.what());
        }
        params_ = params;
        // The theme goes first, as its parameters must be in params_ before any placeholder of the
        // library is filled. Includes follow while the text is still unfilled, so the parts'
        // placeholders are filled along with the library's own.
        applyTheme(source);
        mergeIncludes(source);
        Json library;
        try {
            library = substituteAll(source, params_);
        } catch (const std::invalid_argument& e) {
            throw ArtError(pack_, "", kLibraryFile, e.what());
        }
        // File names are final only after substitution, so collecting starts from the filled
        // library. A missing "symbols" is no error at this stage.
        if (library.is_object() && library.contains("symbols")) collectFiles(library["symbols"], "symbols");
        if (library.is_object() && library.contains("sounds") && library["sounds"].is_object())
            renderSounds(library["sounds"]);
        // Has to come after renderSounds, which rewrites the sound entries in place; dumped
        // earlier, the library would still hold recipes instead of file names.
        files_[kLibraryFile] = library.dump(1);
        return files_;
    }

  private:
    // "theme" names a JSON file of the folder (its name may use the pack's parameters) whose
    // "params" add more parameters: the colours and prop files that give one module of a shared
    // source its own look. A theme may not change a parameter the build gives.
    void applyTheme(Json& library) {
        if (!library.is_object() || !library.contains("theme")) return;
        // A copy, not a reference: the next line erases the element it would refer to. Erasing
        // also keeps the key out of the pack's library.
        const Json entry = library["theme"];
        library.erase("theme");
        if (!entry.is_string()) throw ArtError(pack_, "", "theme", "must be a file name");
        std::string file;
        try {
            // Only the build's parameters are known at this point, so the theme's file name cannot
            // use a parameter that the theme itself defines.
            file = substitute(entry.get<std::string>(), params_);
        } catch (const std::invalid_argument& e) {
            throw ArtError(pack_, "", "theme", e.what());
        }
        Json theme;
        try {
            // sourceFile throws an ArtError with its field already set. The first handler passes
            // that on untouched, so it is not reworded as a JSON error.
            theme = rt::art_detail::parseStrictJson(sourceFile(file, "", "theme"));
        } catch (const ArtError&) {
            throw;
        } catch (const rt::art_detail::DuplicateKey& e) {
            throw ArtError(pack_, "", file + ": " + e.path,
                           "is given twice in its object; only one can count");
        } catch (const std::exception& e) {
            throw ArtError(pack_, "", file, std::string("is not valid JSON: ") + e.what());
        }
        if (!theme.is_object()) throw ArtError(pack_, "", file, "must hold an object");
        for (auto it = theme.begin(); it != theme.end(); ++it)
            if (it.key() != "comment" && it.key() != "params")
                throw ArtError(pack_, "", file + ": " + it.key(), "is not allowed in a theme");
        if (!theme.contains("params") || !theme["params"].is_object())
            throw ArtError(pack_, "", file + ": params", "must be an object of names to texts");
        for (auto it = theme["params"].begin(); it != theme["params"].end(); ++it) {
            const std::string field = file + ": params." + it.key();
            if (!it.value().is_string()) throw ArtError(pack_, "", field, "must be a text");
            if (params_.count(it.key()) != 0)
                throw ArtError(pack_, "", field, "is given by the build already; a theme may not change it");
            // The value is stored as written. A "${...}" inside it is not filled, neither here nor
            // when the value is inserted later.
            params_[it.key()] = it.value().get<std::string>();
        }
    }

    // A large library can be split into parts: "include" lists JSON files of the folder, each
    // holding more "symbols" and "sounds". They are merged here, so a pack holds one library.
    void mergeIncludes(Json& library) {
        if (!library.is_object() || !library.contains("include")) return;
        // Copied for the same reason as the theme entry: the erase below destroys the original.
        const Json includes = library["include"];
        library.erase("include");
        if (!includes.is_array()) throw ArtError(pack_, "", "include", "must be a list of file names");
        for (const auto& entry : includes) {
            if (!entry.is_string()) throw ArtError(pack_, "", "include", "must be a list of file names");
            const std::string file = entry.get<std::string>();
            Json part;
            try {
                // Parts do not nest: an "include" inside a part is refused below as a key that is
                // not allowed. The file names in the list are used before substitution, so
                // placeholders in them are not filled.
                part = rt::art_detail::parseStrictJson(sourceFile(file, "", "include"));
            } catch (const ArtError&) {
                throw;
            } catch (const rt::art_detail::DuplicateKey& e) {
                throw ArtError(pack_, symbolOfPath(e.path), file + ": " + e.path,
                               "is given twice in its object; only one can count");
            } catch (const std::exception& e) {
                throw ArtError(pack_, "", file, std::string("is not valid JSON: ") + e.what());
            }
            if (!part.is_object()) throw ArtError(pack_, "", file, "must hold an object");
            for (auto it = part.begin(); it != part.end(); ++it) {
                const std::string& key = it.key();
                if (key == "comment") continue;
                if (key != "symbols" && key != "sounds")
                    throw ArtError(pack_, "", file + ": " + key, "is not allowed in an included part");
                if (!it.value().is_object())
                    throw ArtError(pack_, "", file + ": " + key, "must be an object");
                // Indexing creates a null when the main library lacks this section, and the next
                // line turns it into an object to merge into.
                Json& into = library[key];
                if (into.is_null()) into = Json::object();
                for (auto m = it.value().begin(); m != it.value().end(); ++m) {
                    // Compares the keys as written. Keys that become equal only after their
                    // placeholders are filled are caught by substituteAll.
                    if (into.contains(m.key()))
                        throw ArtError(pack_, key == "symbols" ? m.key() : "",
                                       file + ": " + key + "." + m.key(), "is defined twice in the library");
                    into[m.key()] = m.value();
                }
            }
        }
    }

    // Every "graphic" and "bitmap" under the symbols names a file of the source folder.
    void collectFiles(const Json& value, const std::string& path) {
        if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i)
                collectFiles(value[i], path + "[" + std::to_string(i) + "]");
            return;
        }
        if (!value.is_object()) return;
        for (auto it = value.begin(); it != value.end(); ++it) {
            // The path grows with the descent, for example "symbols.hero.frames[2].graphic". It
            // serves both as the field in errors and as the source of the symbol name.
            const std::string where = path + "." + it.key();
            // A "graphic" or "bitmap" that is not a string is searched like any other value, so
            // file names nested deeper are still found.
            if ((it.key() == "graphic" || it.key() == "bitmap") && it.value().is_string())
                copyFile(it.value().get<std::string>(), where);
            else
                collectFiles(it.value(), where);
        }
    }

    // Reads of files named by the library, a theme or a recipe entry go through here, so the path
    // check comes before the disk is touched. The symbol and field serve only the error text.
    std::string sourceFile(const std::string& file, const std::string& symbol, const std::string& field) {
        if (!isSafePath(file))
            throw ArtError(pack_, symbol, field,
                           "\"" + file + "\" is not a plain relative path inside the art folder");
        auto data = readFile(folder_ + "/" + file);
        if (!data) throw ArtError(pack_, symbol, field, "names \"" + file + "\", which is not in " + folder_);
        return *data;
    }

    // SVG files take the parameters too, so a theme can colour them.
    void copyFile(const std::string& file, const std::string& field) {
        // Several symbols may share one picture; it is read and filled once. The key is the path
        // as the library spells it, so the library's reference matches the pack entry.
        if (files_.count(file) != 0) return;
        std::string data = sourceFile(file, symbolOfPath(field), field);
        if (endsWith(file, ".svg")) {
            try {
                // Passing the file name makes an error name the file instead of quoting the start
                // of its SVG text.
                data = substitute(data, params_, file);
            } catch (const std::invalid_argument& e) {
                throw ArtError(pack_, symbolOfPath(field), field, e.what());
            }
        }
        files_[file] = std::move(data);
    }

    // Recipes become sound files, loops and long sounds Ogg Vorbis and the rest WAV; the library
    // then names the file.
    void renderSounds(Json& sounds) {
        std::set<std::string> taken;
        for (auto it = sounds.begin(); it != sounds.end(); ++it) {
            const std::string name = it.key();
            const std::string field = "sounds." + name;
            // A reference into the library, so assigning to it below changes what run dumps.
            Json& entry = it.value();
            Json recipe;
            std::string recipeField = field;
            if (entry.is_string()) {
                std::string file = entry.get<std::string>();
                // A string is either a finished sound, copied as it is with its entry unchanged,
                // or else the name of a recipe file.
                if (endsWith(file, ".wav") || endsWith(file, ".ogg")) {
                    copyFile(file, field);
                    continue;
                }
                recipe = loadRecipe(file, name, field);
                recipeField = field + " (" + file + ")";
            } else if (entry.is_object() && entry.contains("recipe")) {
                recipeField = field + ".recipe";
                const Json& r = entry["recipe"];
                if (r.is_string()) {
                    recipe = loadRecipe(r.get<std::string>(), name, recipeField);
                    recipeField += " (" + r.get<std::string>() + ")";
                } else {
                    recipe = r;
                }
            } else {
                for (const char* kind : {"wav", "ogg"})
                    if (entry.is_object() && entry.contains(kind) && entry[kind].is_string())
                        copyFile(entry[kind].get<std::string>(), field + "." + kind);
                continue;  // the loader reports anything else when it checks the pack
            }
            Pcm pcm = renderRecipe(ArtField(pack_, name, recipe, recipeField));
            // The is_object test guards value(), which throws on anything but an object.
            const bool loop = recipe.is_object() && recipe.value("loop", false);
            // Compares sample counts: at 22050 Hz, for instance, a two-second limit is 44100
            // samples, and a sound of exactly that many already becomes Ogg Vorbis.
            if (loop || double(pcm.samples.size()) >= kOggFromSeconds * pcm.sampleRate) {
                std::string file = soundFileName(name, ".ogg", taken);
                files_[file] = oggVorbisFile(pcm);
                // Replaces the whole entry, so the recipe itself does not reach the pack.
                entry = Json{{"ogg", file}};
            } else {
                std::string file = soundFileName(name, ".wav", taken);
                files_[file] = wavFile(pcm);
                entry = Json{{"wav", file}};
            }
        }
    }

    Json loadRecipe(const std::string& file, const std::string& sound, const std::string& field) {
        // Read outside the try, so its ArtError leaves unchanged. The text is not run through
        // substitute: placeholders work in a recipe written inline in the library, but not in a
        // recipe file.
        std::string text = sourceFile(file, sound, field);
        try {
            return rt::art_detail::parseStrictJson(text);
        } catch (const rt::art_detail::DuplicateKey& e) {
            throw ArtError(pack_, sound, field + " (" + file + ")",
                           "the key \"" + e.path + "\" is given twice");
        } catch (const std::exception& e) {
            throw ArtError(pack_, sound, field + " (" + file + ")",
                           std::string("is not valid JSON: ") + e.what());
        }
    }

    // pack_ is used only to label errors.
    std::string folder_, pack_;
    // The build's parameters, joined by the theme's once applyTheme has run.
    Params params_;
    // Paths inside the pack and their bytes; also the record of which files were already copied.
    PackFiles files_;
};

}  // namespace

PackFiles gatherPack(const std::string& sourceFolder, const std::string& packName, const Params& params) {
    return Gatherer(sourceFolder, packName).run(params);
}

}  // namespace artpack
