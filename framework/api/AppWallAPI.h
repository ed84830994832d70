#pragma once
// Typed calls for the host's cross-promotion app wall.
#include "utils/Value.h"

class AppWallAPI {
  public:
    static void showLogo();
    static void hideLogo();
    static void open();
    // The app wall's games as the host gives them (a list of records with the picture address
    // "icon"), or null while the host is not ready.
    static Value getData();
};
