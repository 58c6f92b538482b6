#pragma once
// Saved messages in their stored form: the Base64 text of the serialized message.
//
// Fields this schema does not know are kept, at any depth, and written back with the
// message: a value written by a newer version of the game survives this one. What no
// version of the schema can have written is refused: a known field number with another
// wire type, or a group (proto3 never writes one). Callers add the checks of their own
// message on top; the preference store's row check catches damage that parses.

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

/// True when `message` or a message inside it holds an unknown field that no version of
/// its schema can have written; `where` then says which ("field 2 (data) in lst_data[3]
/// has the wrong wire type").
bool findForeignField(const google::protobuf::Message& message, std::string& where);

/// Adds the unknown fields of `from` to `to`, and those of each single sub-message set
/// in both, so that a message rebuilt from live state keeps what a newer schema had
/// stored. Repeated sub-messages are left alone: their entries need not correspond.
void carryUnknownFields(const google::protobuf::Message& from, google::protobuf::Message& to);

}  // namespace cg::persist
