#include "baidupush/BaiDuPushExtenContent.h"

#include "rt/system.h"

namespace {
// Characters, not bytes: a UTF-8 continuation byte does not start one.
std::size_t characterCount(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

BaiDuPushExtenContent::BaiDuPushExtenContent() {
    if (_instance) return;
    _context = rt::createExtensionContext(EXTENSION_ID, "");
}

std::shared_ptr<BaiDuPushExtenContent> BaiDuPushExtenContent::getInstance() {
    if (_instance) return _instance;
    auto wrapper = std::make_shared<BaiDuPushExtenContent>();
    if (wrapper->_context) _instance = wrapper;
    return wrapper;
}

void BaiDuPushExtenContent::startWorkImpl(const std::string& key) {
    if (!_context || characterCount(key) < MIN_KEY_LENGTH) return;
    _context->call(START_FUNCTION, {key});
}
