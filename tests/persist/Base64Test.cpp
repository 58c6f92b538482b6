#include "persist/Base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace cg {
namespace {

struct Vector {
  const char* bytes;
  const char* text;
};

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const Vector vectors[] = {{"", ""},
                            {"f", "Zg=="},
                            {"fo", "Zm8="},
                            {"foo", "Zm9v"},
                            {"foob", "Zm9vYg=="},
                            {"fooba", "Zm9vYmE="},
                            {"foobar", "Zm9vYmFy"},
                            {"\xfb\xff", "+/8="}};
  for (const auto& v : vectors) {
    EXPECT_EQ(base64::encode(v.bytes), v.text) << v.bytes;
    std::string decoded;
    ASSERT_TRUE(base64::decode(v.text, decoded)) << v.text;
    EXPECT_EQ(decoded, v.bytes) << v.text;
  }
}

TEST(Base64, RoundTripsEveryByteAtEveryLengthRemainder) {
  std::mt19937 rng(7);
  for (std::size_t length = 0; length < 300; ++length) {
    std::string bytes(length, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng() & 0xFF);
    if (length == 256) {
      for (std::size_t i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
    }
    const std::string text = base64::encode(bytes);
    EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
    std::string decoded;
    ASSERT_TRUE(base64::decode(text, decoded)) << text;
    EXPECT_EQ(decoded, bytes);
  }
}

TEST(Base64, RefusesTextThatIsNotCanonical) {
  const char* bad[] = {
      "Zg=",        // length not a multiple of 4
      "Zg",         // padding missing
      "Zg==Zg==",   // padding in the middle
      "Zg=a",       // "=" before the end
      "Z===",       // three padding characters
      "====",       // nothing but padding
      "Zh==",       // stray bits after the last byte
      "Zm9=",       // the same with one padding character
      "Zm9v\n",     // a line break
      "Zm9v Zm9v",  // a space
      "-_8=",       // the URL alphabet
      "Zm9\x80",    // a byte outside ASCII
  };
  for (const char* text : bad) {
    std::string out;
    EXPECT_FALSE(base64::decode(text, out)) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace cg
