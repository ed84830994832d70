#include "GlobalEventDispacher.h"

GlobalEventDispacher& GlobalEventDispacher::instance() {
    static GlobalEventDispacher* _instance = new GlobalEventDispacher();  // lives for the whole run
    return *_instance;
}
