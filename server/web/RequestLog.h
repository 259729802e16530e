#pragma once
// The development log line of one request: what was asked and answered on one line, every id
// masked and every text cut short.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "web/Form.h"

namespace web {

class RequestLog {
public:
    static constexpr std::size_t MaxTextLength = 200;
    // A line shows this many form fields at most; "..." stands for the rest.
    static constexpr std::size_t MaxShownFields = 32;
    // Ids looked for in a line's texts: the form's first ones and those the reply gave out. A value
    // of an id field longer than any id the server accepts is masked only where it stands.
    static constexpr std::size_t MaxMaskedIds = 64;

    // Form fields whose values are ids: each of their values is masked wherever it appears in a line.
    static const std::vector<std::string>& IdFields();

    // All but the last four characters replaced by "*"; an id of four characters or fewer is
    // masked whole.
    static std::string MaskId(std::string_view id);

    // The text with every occurrence of each id that starts within the part a line shows, as it
    // is or as it reads inside a JSON text, masked; longer ids first, so an id inside another is
    // never left half shown.
    static std::string MaskIds(std::string_view text, std::vector<std::string> ids);

    // At most MaxTextLength bytes (never cutting a UTF-8 character), "..." when cut, with control
    // characters escaped so the text stays on one line.
    static std::string Cut(std::string_view text);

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
    // value of the form's id fields and every further id masked in the whole line.
    static std::string Line(const Request& request);
};

}  // namespace web
