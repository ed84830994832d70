#pragma once
// Builds one module file from an art source folder: fills in the parameters, renders the sound
// recipes, gathers the files the library names and zips them with the library.
#include <map>
#include <string>

#include "params.h"

namespace artpack {

// Paths inside the pack and their bytes.
using PackFiles = std::map<std::string, std::string>;

// Reads art/<module>/ and returns what goes into the pack. Throws rt::ArtError naming the
// pack, the symbol and the field.
PackFiles gatherPack(const std::string& sourceFolder, const std::string& packName, const Params& params);

// The zip file of these files. Entries carry a fixed date, so the same art gives the same bytes.
std::string zipPack(const PackFiles& files);

}  // namespace artpack
