// artpack: builds a module file from an art source folder, checking it the way the game will
// read it, or renders one sound recipe to a WAV (or, named .ogg, an Ogg Vorbis) file for listening
// while it is written.
//
//   artpack --source art/<module> --output swfs/<file> [--name <pack name>] [--param key=value]...
//   artpack --sound <recipe.json> --output <file.wav or file.ogg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ogg_vorbis.h"
#include "packer.h"
#include "rt/art_pack.h"
#include "synth.h"

namespace {

int usage() {
    std::cerr
        << "usage: artpack --source <folder> --output <file> [--name <pack name>] [--param key=value]...\n"
           "       artpack --sound <recipe.json> --output <file.wav or file.ogg>\n";
    return 2;
}

// Written beside the target and then renamed, so no half-written pack is ever left for the game.
void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out.flush()) throw std::runtime_error("cannot write " + temp);
    }
    std::filesystem::rename(temp, target);
}

int renderSound(const std::string& recipePath, const std::string& output) {
    std::ifstream in(recipePath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + recipePath);
    std::stringstream text;
    text << in.rdbuf();
    auto recipe = rt::art_detail::parseStrictJson(text.str());
    std::string name = std::filesystem::path(recipePath).stem().string();
    artpack::Pcm pcm = artpack::renderRecipe(rt::art_detail::ArtField(recipePath, name, recipe, ""));
    const bool ogg = std::filesystem::path(output).extension() == ".ogg";
    writeFile(output, ogg ? artpack::oggVorbisFile(pcm) : artpack::wavFile(pcm));
    std::cout << output << ": " << pcm.samples.size() * 1000 / pcm.sampleRate << " ms\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string source, output, name, sound;
    artpack::Params params;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string arg = argv[i];
            if (i + 1 >= argc) return usage();
            std::string value = argv[++i];
            if (arg == "--source")
                source = value;
            else if (arg == "--output")
                output = value;
            else if (arg == "--name")
                name = value;
            else if (arg == "--sound")
                sound = value;
            else if (arg == "--param")
                params.insert(artpack::parseParam(value));
            else
                return usage();
        }
        if (output.empty() || source.empty() == sound.empty()) return usage();
        if (!sound.empty()) return renderSound(sound, output);
        if (name.empty()) name = std::filesystem::path(output).filename().string();

        artpack::PackFiles files = artpack::gatherPack(source, name, params);
        std::string bytes = artpack::zipPack(files);
        // The pack is read back exactly as the game reads it: bad art fails the build here.
        auto pack = rt::ArtPack::fromMemory(bytes, name);
        writeFile(output, bytes);
        std::cout << output << ": " << pack->symbolNames().size() << " symbols, " << pack->soundNames().size()
                  << " sounds\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "artpack: " << e.what() << "\n";
        // A stale pack from older art must not pass for this art.
        if (!output.empty()) std::filesystem::remove(output);
        return 1;
    }
}
