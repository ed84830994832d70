#include "host/JsonLinesLog.h"

#include "host/HostFiles.h"
#include "rt/event.h"

void JsonLinesLog::append(const nlohmann::json& entry) const {
    // Replacement of broken UTF-8 keeps one bad text from losing the whole line.
    const bool written =
        hostfiles::appendLine(file_, entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!written && !failing_) rt::reportError("stand-in host", "cannot append to " + file_.string());
    failing_ = !written;
}
