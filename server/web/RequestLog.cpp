#include "web/RequestLog.h"

#include <algorithm>

#include "protocol/web/LogText.h"
#include "protocol/web/Pages.h"
#include "web/Database.h"

namespace web {

namespace {

using protocol::web::CutForLog;
using protocol::web::kIdFormFields;
using protocol::web::MaskId;

bool IsIdField(const std::string& name) {
    return std::find(kIdFormFields.begin(), kIdFormFields.end(), name) != kIdFormFields.end();
}

}  // namespace

std::string RequestLog::Line(const Request& request) {
    std::vector<std::string> ids;
    if (request.form) {
        for (const auto field : kIdFormFields) {
            const auto [begin, end] = request.form->equal_range(std::string(field));
            for (auto it = begin; it != end && ids.size() < MaxMaskedIds; ++it)
                if (it->second.size() <= Database::MaxIdLength) ids.push_back(it->second);
        }
    }
    for (const auto& id : request.ids)
        if (ids.size() < MaxMaskedIds) ids.push_back(id);
    auto shown = [&ids](std::string_view text) { return CutForLog(protocol::web::MaskIds(text, ids)); };

    std::string line(request.method);
    line.append(" ").append(shown(request.path));
    if (request.form) {
        std::size_t count = 0;
        for (const auto& [name, value] : *request.form) {
            if (++count > MaxShownFields) {
                line.append(" ...");
                break;
            }
            line.append(" ")
                .append(shown(name))
                .append("=")
                .append(IsIdField(name) ? CutForLog(MaskId(value)) : shown(value));
        }
    }
    line.append(" -> ").append(std::to_string(request.status)).append(" ").append(shown(request.reply));
    if (!request.note.empty()) line.append(" (").append(shown(request.note)).append(")");
    return line;
}

}  // namespace web
