#include "ConfigData.h"

#include <memory>
#include <stdexcept>

#include "api/HostAnswer.h"
#include "api/UtilsAPI.h"

namespace {

// A record that cannot be read (further): the delivery keeps what it has read so far.
struct UnreadableRecord : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::unique_ptr<ConfigData>& madeByInstance() {
    static std::unique_ptr<ConfigData> made;
    return made;
}

// A text field: null stays none, scalars take their text form, anything else is unreadable.
std::optional<std::string> textField(const Value& record, const char* key) {
    Value v = record.get(key);
    if (!HostAnswer::isScalar(v)) throw UnreadableRecord(std::string(key) + " is not a text");
    return HostAnswer::asText(v);
}

}  // namespace

ConfigData* ConfigData::_instance = nullptr;

ConfigData& ConfigData::instance() {
    if (!_instance) madeByInstance() = std::make_unique<ConfigData>();
    return *_instance;
}

void ConfigData::releaseInstance() {
    madeByInstance().reset();
}

ConfigData::ConfigData() {
    if (_instance) throw std::logic_error("Please use static instance property");
    // The instance first, so that a host answering at once already finds it.
    _instance = this;
    UtilsAPI::registerRemoteConfigCallback(Callback::make([this, life = lifeToken()](const ValueList& args) {
        if (life.expired()) return;
        deliver(args.empty() ? Value() : args.front());
    }));
}

ConfigData::~ConfigData() {
    if (_instance == this) _instance = nullptr;
}

void ConfigData::deliver(const Value& record) {
    _isRemoteData = true;
    try {
        readRecord(record);
    } catch (const UnreadableRecord&) {
        // Taken as far as it goes.
    } catch (const ValueTypeError&) {
    }
    dispatch(COMPLETE);
}

void ConfigData::readRecord(const Value& record) {
    if (!record.isRecord()) throw UnreadableRecord("no record");
    miniGameLink = textField(record, "mgLink");
    miniGameLogo = textField(record, "mgLogo");
    adDataURL = textField(record, "adData");
    if (HostAnswer::asFlag(record.get("scLogo"))) shortcutLogo = textField(record, "scLogo");
    if (HostAnswer::asFlag(record.get("scLink"))) shortcutLink = *textField(record, "scLink");
    if (HostAnswer::asFlag(record.get("scName"))) shortcutName = *textField(record, "scName");
    Value icon = record.get("scIcon");
    if (HostAnswer::asFlag(icon)) {
        if (!icon.isBytes()) throw UnreadableRecord("scIcon is not a byte array");
        shortcutIcon = icon.asBytes();
    }
}
