#pragma once
// The development log line of one request: what was asked and answered, with the sign-in id
// masked and every text cut short, on one line.

#include <httplib.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace web {

class RequestLog {
public:
    static constexpr std::size_t MaxTextLength = 200;

    // All but the last four characters replaced by "*"; an id of four characters or fewer is
    // masked whole.
    static std::string MaskId(std::string_view id);

    // At most MaxTextLength bytes (never cutting a UTF-8 character), "..." when cut, with control
    // characters escaped so the text stays on one line.
    static std::string Cut(std::string_view text);

    // "POST /DUNVEX/SaveSystem.php Event=GetData authID=****wxyz -> 200 ((Successful)){...", with the
    // form the page read.
    static std::string Line(const httplib::Request& request, const httplib::Params& form,
                            const httplib::Response& response);
};

}  // namespace web
