#pragma once
// Saved messages in their stored form: the Base64 text of the serialized message.
//
// Reading is stricter than protobuf's parser, which accepts the empty input and any
// bytes that happen to be valid wire format: a field this schema does not know, at any
// depth, means the bytes are not this message (or were written by something else) and
// they are refused. Callers add the checks of their own message on top.

#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
}

namespace cg::persist {

enum class ReadStatus {
  OK,
  BAD_BASE64,   ///< the text is not canonical Base64
  BAD_MESSAGE,  ///< the bytes are not a message of the expected type
};

/// Reads `text` into `message` (cleared first). The empty text gives the empty message.
/// On failure `error` says what is wrong, without naming where the text came from.
ReadStatus readMessageText(std::string_view text, google::protobuf::Message& message, std::string& error);

/// The stored form of `message`. `bytes` is scratch space the caller may keep between
/// calls so that frequent saves reuse its buffer.
void writeMessageText(const google::protobuf::Message& message, std::string& bytes, std::string& out);
std::string writeMessageText(const google::protobuf::Message& message);

/// True when `message` or a message inside it holds fields its schema does not define;
/// `where` then names the first one found ("lst_data[3]" or "" for the root).
bool hasUnknownFields(const google::protobuf::Message& message, std::string& where);

}  // namespace cg::persist
