/*
 * Converts protobuf messages to Base64 text and back. Reading decodes, parses and then searches
 * the message and everything nested in it for fields this schema cannot have produced, because
 * unrelated bytes can still happen to parse. A failed read leaves the message empty and explains
 * itself in `error`. `carryUnknownFields` stands apart and copies unknown fields from one message
 * to another of the same type.
 */
#include "persist/MessageText.h"

#include "persist/Base64.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <vector>

namespace cg::persist {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

namespace {

using google::protobuf::UnknownField;

// Walks `message` and the messages inside it. `visit` gets each message with its path
// ("lst_data[3]", "" for the root) and stops the walk by returning true.
template <typename Visit>
bool walk(const Message& message, const std::string& path, const Visit& visit) {
  // A message is visited before its children, so the outermost problem is the one reported.
  if (visit(message, path)) return true;
  const auto* reflection = message.GetReflection();
  std::vector<const FieldDescriptor*> fields;
  // Lists only fields that are set, so the walk follows the data and ends where the data ends.
  reflection->ListFields(message, &fields);
  for (const FieldDescriptor* field : fields) {
    if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) continue;
    const std::string name = path.empty() ? field->name() : path + "." + field->name();
    if (field->is_repeated()) {
      const int n = reflection->FieldSize(message, field);
      for (int i = 0; i < n; ++i) {
        if (walk(reflection->GetRepeatedMessage(message, field, i), name + "[" + std::to_string(i) + "]", visit))
          return true;
      }
    } else if (walk(reflection->GetMessage(message, field), name, visit)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool findForeignField(const Message& message, std::string& where) {
  return walk(message, "", [&where](const Message& m, const std::string& path) {
    const auto& unknown = m.GetReflection()->GetUnknownFields(m);
    for (int i = 0; i < unknown.field_count(); ++i) {
      const UnknownField& field = unknown.field(i);
      const std::string at = path.empty() ? std::string() : " in " + path;
      // The parser files a known field number under the unknown fields when its wire type does not
      // fit, for example a number sent where the schema has a string. A number the schema lacks is
      // accepted as a newer field.
      if (const FieldDescriptor* known = m.GetDescriptor()->FindFieldByNumber(field.number())) {
        where = "field " + std::to_string(field.number()) + " (" + std::string(known->name()) + ")" + at +
                " has the wrong wire type";
        return true;
      }
      if (field.type() == UnknownField::TYPE_GROUP) {
        where = "field " + std::to_string(field.number()) + at + " is a group, which this format never writes";
        return true;
      }
    }
    return false;
  });
}

// Unknown fields are appended, so calling this twice for the same pair stores them twice. Messages
// inside repeated fields are not visited, so their unknown fields are not carried.
void carryUnknownFields(const Message& from, Message& to) {
  if (from.GetDescriptor() != to.GetDescriptor()) return;
  const auto* reflection = from.GetReflection();
  to.GetReflection()->MutableUnknownFields(&to)->MergeFrom(reflection->GetUnknownFields(from));
  std::vector<const FieldDescriptor*> fields;
  reflection->ListFields(from, &fields);
  for (const FieldDescriptor* field : fields) {
    if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE || field->is_repeated()) continue;
    // `MutableMessage` would create a missing submessage in `to`; the test keeps the set of
    // present fields unchanged.
    if (!to.GetReflection()->HasField(to, field)) continue;
    carryUnknownFields(reflection->GetMessage(from, field), *to.GetReflection()->MutableMessage(&to, field));
  }
}

ReadStatus readMessageText(std::string_view text, Message& message, std::string& error) {
  message.Clear();
  std::string bytes;
  if (!base64::decode(text, bytes)) {
    error = "the text (" + std::to_string(text.size()) + " characters) is not valid Base64";
    return ReadStatus::BAD_BASE64;
  }
  if (!message.ParseFromString(bytes)) {
    // A failed parse can leave the fields read so far, which callers must not take for data.
    message.Clear();
    error = "the " + std::to_string(bytes.size()) + " bytes are not a " + message.GetTypeName() + " message";
    return ReadStatus::BAD_MESSAGE;
  }
  // Fields a newer schema added are kept (and written back); what no version of this
  // schema can have written means the bytes are something else.
  std::string where;
  if (findForeignField(message, where)) {
    message.Clear();
    error = "the " + std::to_string(bytes.size()) + " bytes are not a " + message.GetTypeName() + " message: " + where;
    return ReadStatus::BAD_MESSAGE;
  }
  return ReadStatus::OK;
}

// `bytes` is scratch space of the caller: its old content is dropped, but a string kept between
// calls can reuse its memory.
void writeMessageText(const Message& message, std::string& bytes, std::string& out) {
  bytes.clear();
  message.SerializeToString(&bytes);
  base64::encode(bytes, out);
}

std::string writeMessageText(const Message& message) {
  std::string bytes, out;
  writeMessageText(message, bytes, out);
  return out;
}

}  // namespace cg::persist
