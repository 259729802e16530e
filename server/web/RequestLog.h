#pragma once
// The development log line of one request: what was asked and answered on one line, every id
// masked and every text cut short as protocol/web/LogText.h says.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "web/Form.h"

namespace web {

class RequestLog {
public:
    // A line shows this many form fields at most; "..." stands for the rest.
    static constexpr std::size_t MaxShownFields = 32;
    // Ids looked for in a line's texts: the form's first ones and those the reply gave out. A value
    // of an id field longer than any id the server accepts is masked only where it stands.
    static constexpr std::size_t MaxMaskedIds = 64;

    struct Request {
        std::string_view method;
        std::string_view path;
        const Form* form = nullptr;  // the fields the page read, if any
        int status = 0;
        std::string_view reply;
        std::vector<std::string> ids;  // ids beyond the form's, such as one the reply gave out
        std::string_view note;         // why the page refused or failed, if it did
    };

    // "POST /DUNVEX/SaveSystem.php Event=GetData authID=****wxyz -> 200 ((Successful)){...", every
    // value of the form's id fields (protocol::web::kIdFormFields) and every further id masked in
    // the whole line.
    static std::string Line(const Request& request);
};

}  // namespace web
