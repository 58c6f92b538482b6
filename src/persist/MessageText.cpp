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

bool unknownIn(const Message& message, const std::string& path, std::string& where) {
  const auto* reflection = message.GetReflection();
  if (!reflection->GetUnknownFields(message).empty()) {
    where = path;
    return true;
  }
  std::vector<const FieldDescriptor*> fields;
  reflection->ListFields(message, &fields);
  for (const FieldDescriptor* field : fields) {
    if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) continue;
    const std::string name = path.empty() ? field->name() : path + "." + field->name();
    if (field->is_repeated()) {
      const int n = reflection->FieldSize(message, field);
      for (int i = 0; i < n; ++i) {
        if (unknownIn(reflection->GetRepeatedMessage(message, field, i), name + "[" + std::to_string(i) + "]", where))
          return true;
      }
    } else if (unknownIn(reflection->GetMessage(message, field), name, where)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool hasUnknownFields(const Message& message, std::string& where) { return unknownIn(message, "", where); }

ReadStatus readMessageText(std::string_view text, Message& message, std::string& error) {
  message.Clear();
  std::string bytes;
  if (!base64::decode(text, bytes)) {
    error = "the text (" + std::to_string(text.size()) + " characters) is not valid Base64";
    return ReadStatus::BAD_BASE64;
  }
  if (!message.ParseFromString(bytes)) {
    message.Clear();
    error = "the " + std::to_string(bytes.size()) + " bytes are not a " + message.GetTypeName() + " message";
    return ReadStatus::BAD_MESSAGE;
  }
  std::string where;
  if (hasUnknownFields(message, where)) {
    message.Clear();
    error = "the " + std::to_string(bytes.size()) + " bytes hold fields that " + message.GetTypeName() +
            " does not have" + (where.empty() ? std::string() : " (in " + where + ")");
    return ReadStatus::BAD_MESSAGE;
  }
  return ReadStatus::OK;
}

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
