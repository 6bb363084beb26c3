// The tool's encryption scheme: its digest rule, its two text layers, and round trips through
// every algorithm in both strength modes.
#include "app/scheme.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/commands.h"
#include "app/program.h"
#include "app/scheme_routines.h"
#include "runtime/values.h"

namespace quillan::app {
namespace {

// A runtime of the program for routines that work on runtime values; checks on the way out
// that every block made inside was freed.
class SchemeTest : public ::testing::Test {
 protected:
  // The count of live runtime blocks is taken before the test body runs, so TearDown can compare
  // against it. The Bytes and Text wrappers are locals of the body and are destroyed before
  // TearDown, so they never show up as leaks.
  void SetUp() override { live_at_start_ = program_.state().heap.LiveBlocks(); }
  void TearDown() override {
    EXPECT_EQ(program_.state().heap.LiveBlocks(), live_at_start_) << "a block was not freed";
  }

  // Runs a routine that returns a new text and gives back its bytes, freeing it.
  static std::string Take(char* text) {
    // The bytes are copied out before Free, because the text cannot be read once it is freed. Take
    // owns the text it is given, so each routine's result must pass through it or be freed by
    // hand.
    std::string s(runtime::TextView(text));
    runtime::Free(text);
    return s;
  }

  HeadlessProgram program_;
  std::int64_t live_at_start_ = 0;
};

// A runtime byte set that frees itself.
struct Bytes {
  // Holds one block from NewBytes and frees it at scope end. Inputs built this way are freed
  // before TearDown counts blocks.
  explicit Bytes(std::string_view b) : p(runtime::NewBytes(b)) {}
  ~Bytes() { runtime::Free(p); }
  void* p;
};

// Does the same for runtime texts, for the routines that take a char* text.
struct Text {
  explicit Text(std::string_view t) : p(runtime::NewText(t)) {}
  ~Text() { runtime::Free(p); }
  char* p;
};

TEST_F(SchemeTest, DigestTypeForEveryAlgorithm) {
  // Indexed by algorithm number. Entry 0 is never read, because the loop starts at 1.
  const int expected[21] = {0,  22, 25, 24, 27, 26, 29, 28, 31, 30, 31,
                            23, 29, 30, 27, 28, 25, 26, 23, 24, 21};
  for (int algorithm = 1; algorithm <= 20; ++algorithm) {
    EXPECT_EQ(DigestTypeFor(algorithm), expected[algorithm]) << algorithm;
  }
  // The value -1, which the other tests pass when no algorithm is chosen, has its own digest type
  // outside the table.
  EXPECT_EQ(DigestTypeFor(-1), 20);
}

TEST_F(SchemeTest, CodeListOfQujd) {
  Text qujd("QUJD");
  // The four input characters give four comma-and-space separated decimal numbers.
  const std::string list = Take(CodeListEncode(qujd.p));
  EXPECT_EQ(list, "208, 212, 203, 197");
  // A null text gives a null result, not an empty list.
  EXPECT_EQ(CodeListEncode(nullptr), nullptr);

  Text parsed_from(list);
  void* bytes = nullptr;
  // CodeListParse stores a new byte set through its out-pointer. Decoding it must give back the
  // original text, so parsing undoes encoding here.
  CodeListParse(parsed_from.p, &bytes);
  EXPECT_EQ(Take(CodeListDecode(bytes)), "QUJD");
  // The parsed bytes belong to the caller. Without this Free, TearDown would report a leak.
  runtime::Free(bytes);
}

TEST_F(SchemeTest, CodeListParseReadsWhatToNumberReads) {
  const struct {
    const char* list;
    std::string bytes;
  } cases[] = {
      {"208, 212", "\xD0\xD4"},
      {"208,,212,", std::string("\xD0\x00\xD4", 3)},  // an empty part is 0; no part after a final comma
      {"x, 300, -1", std::string("\x00\x2C\xFF", 3)},  // no number is 0; low 8 bits
      {"\xA3\xB2\xA3\xB0\xA3\xB8", "\xD0"},            // full-width digits 208
      {"99999999999", std::string("\x00", 1)},         // beyond 32 bits: the indefinite integer
  };
  for (const auto& c : cases) {
    Text list(c.list);
    // The out-pointer starts on an existing block. Only the final result is freed below, so
    // CodeListParse must release or reuse "old", or TearDown fails.
    void* bytes = runtime::NewBytes(std::string_view("old"));
    CodeListParse(list.p, &bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(runtime::BytesData(bytes)),
                          runtime::BytesLength(bytes)),
              c.bytes)
        << c.list;
    runtime::Free(bytes);
  }
  // A null list leaves the out-pointer as it was.
  void* untouched = nullptr;
  CodeListParse(nullptr, &untouched);
  EXPECT_EQ(untouched, nullptr);
}

// CodeListParse reads its parts in place; held here to what the commands give on random lists
// of numbers and odd parts: signs, spaces, decimals, exponents, long numbers, double-byte
// characters (whose second byte may be a comma), full-width digits.
TEST_F(SchemeTest, CodeListParseEqualsSplitTextAndToNumberOnRandomLists) {
  static const char* const kParts[] = {
      "208", " 212", "-1", "+7", "  300", "1e2", "3.9", "", " ", "x", "0x10", "999999999",
      "1000000000", "99999999999", "-", "\xA3\xB2\xA3\xB0", "\xD6\x2C", "\xB0", "\t5", "007"};
  std::mt19937 rng(5);
  for (int round = 0; round < 200; ++round) {
    std::string list;
    // Each list has 1 to 12 parts, each joined by "," or ", ".
    const int parts = 1 + static_cast<int>(rng() % 12);
    for (int k = 0; k < parts; ++k) {
      if (k > 0) list += rng() % 2 ? ", " : ",";
      list += kParts[rng() % std::size(kParts)];
    }
    // One list in four ends in a comma, which the split must not turn into an extra part.
    if (rng() % 4 == 0) list += ",";
    Text text(list);
    void* bytes = nullptr;
    CodeListParse(text.p, &bytes);
    std::string expected;
    if (!list.empty()) {
      // The expected bytes come from the program's own SplitText and ToNumber commands, used as
      // the reference.
      void* split = Core(runtime::SplitText, {TextArg(text.p), TextArg(",")}).AsPointer();
      const std::size_t count = split ? runtime::ArrayElementCount(split) : 0;
      for (std::size_t i = 0; i < count; ++i) {
        const double v =
            Core(runtime::ToNumber, {TextArg(runtime::ArrayText(split, i))}).AsDouble();
        // Values inside the int32 range truncate toward zero; all others become INT32_MIN. Only
        // the low 8 bits are kept. For example, "300" gives 300 & 0xFF = 0x2C, "-1" gives 0xFF,
        // "3.9" gives 3, and "99999999999" gives INT32_MIN, whose low byte is 0.
        const std::int32_t t =
            v > -2147483649.0 && v < 2147483648.0 ? static_cast<std::int32_t>(v) : INT32_MIN;
        expected.push_back(static_cast<char>(t & 0xFF));
      }
      // Freeing with kTagText releases the element texts along with the array.
      runtime::FreeArray(split, runtime::kTagText);
    }
    const std::string got =
        bytes == nullptr ? std::string()
                         : std::string(reinterpret_cast<const char*>(runtime::BytesData(bytes)),
                                       runtime::BytesLength(bytes));
    EXPECT_EQ(got, expected) << list;
    runtime::Free(bytes);
  }
}

TEST_F(SchemeTest, PairEncodingTable) {
  // With the password byte 0x01 the data byte b ^ 1 encodes b.
  Bytes password(std::string_view("\x01", 1));
  const struct {
    int b;
    const char* pair;
  } cases[] = {{0, "aa"},  {1, "ba"},  {26, "0a"},  {36, "Aa"},  {61, "Za"}, {62, "ab"},
               {64, "cb"}, {124, "ac"}, {186, "ad"}, {248, "ae"}, {255, "he"}};
  for (const auto& c : cases) {
    // The data byte is b ^ 1. With password byte 0x01 the encoder sees b, so each row gives the
    // pair for the raw value b.
    const char d = static_cast<char>(c.b ^ 1);
    Bytes data(std::string_view(&d, 1));
    // The rows fit a rule. The first character is b % 62 in the order a–z, 0–9, A–Z, and the
    // second is 'a' + b / 62. For example, 255 gives 255 % 62 = 7, which is 'h', and 255 / 62 = 4,
    // which is 'e', so the pair is "he".
    EXPECT_EQ(Take(PairEncode(data.p, password.p)), c.pair) << c.b;
  }
}

TEST_F(SchemeTest, PairDecodingInvertsPairEncoding) {
  std::mt19937 rng(11);
  for (int round = 0; round < 50; ++round) {
    std::string data(rng() % 40 + 1, '\0');
    std::string key(rng() % 7 + 1, '\0');
    // Data and key bytes lie in 1..255, so no zero byte ever appears. Data length is 1..40 and key
    // length is 1..7.
    for (char& c : data) c = static_cast<char>(rng() % 255 + 1);
    for (char& c : key) c = static_cast<char>(rng() % 255 + 1);
    Bytes d(data), k(key);
    const std::string pairs = Take(PairEncode(d.p, k.p));
    // Each data byte becomes exactly two characters.
    ASSERT_EQ(pairs.size(), data.size() * 2);
    for (std::size_t i = 1; i < pairs.size(); i += 2) {
      // The second character of each pair stays within 'a'..'e', since a byte divided by 62 is at
      // most 4.
      EXPECT_TRUE(pairs[i] >= 'a' && pairs[i] <= 'e') << pairs;
    }
    Bytes p(pairs);
    EXPECT_EQ(Take(PairDecode(p.p, k.p)), data);
  }
  Bytes odd("abc"), key("k");
  // A three-character text cannot be split into pairs, so decoding gives null.
  EXPECT_EQ(PairDecode(odd.p, key.p), nullptr);
}

TEST_F(SchemeTest, EmptyPasswordGivesEmptyResultsInsteadOfARuntimeError) {
  Text input("some text");
  for (auto routine : {EncryptNormal, EncryptStrengthened, DecryptNormal, DecryptStrengthened}) {
    // Algorithm 16 is a valid choice here, so the null results come from the missing password
    // alone.
    EXPECT_EQ(routine(input.p, nullptr, 16), nullptr);
  }
}

TEST_F(SchemeTest, NoAlgorithmSelectedGivesTheEmptyText) {
  Text input("text"), password("pw");
  // Passing -1 for the algorithm stands for nothing chosen in the list.
  EXPECT_EQ(EncryptNormal(input.p, password.p, -1), nullptr);
  EXPECT_EQ(EncryptStrengthened(input.p, password.p, -1), nullptr);
  EXPECT_EQ(DecryptNormal(input.p, password.p, -1), nullptr);
}

// Texts and passwords are paired by index, so each text is tried with one password.
const char* const kTexts[] = {
    "Hello, world",
    "\xD6\xD0\xCE\xC4\xC3\xF7\xCE\xC4",                     // Chinese, GBK
    "mixed \xBB\xEC\xBA\xCF text 123 \xA3\xA1",             // ASCII and GBK together
};
const char* const kPasswords[] = {"p", "a longer password!", "\xC3\xDC\xC2\xEB"};

// This is a plain TEST without the fixture: Encrypt and Decrypt work on std::string, so no block
// count is checked.
TEST(Scheme, RoundTripsEveryAlgorithmInBothModes) {
  for (int algorithm = 1; algorithm <= 20; ++algorithm) {
    for (const bool strong : {false, true}) {
      for (std::size_t i = 0; i < std::size(kTexts); ++i) {
        const std::string text = kTexts[i];
        const std::string password = kPasswords[i];
        SCOPED_TRACE(std::to_string(algorithm) + (strong ? " strong " : " normal ") + text);
        const std::string ciphertext = Encrypt(text, password, algorithm, strong);
        ASSERT_FALSE(ciphertext.empty());
        // The strong results use the same 62-character alphabet and even length as pair text. The
        // normal results use only the characters of a code list.
        if (strong) {
          EXPECT_EQ(ciphertext.size() % 2, 0u);
          EXPECT_EQ(ciphertext.find_first_not_of(
                        "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                    std::string::npos);
        } else {
          EXPECT_EQ(ciphertext.find_first_not_of("0123456789, "), std::string::npos);
        }
        // Two calls with the same inputs must agree.
        EXPECT_EQ(Encrypt(text, password, algorithm, strong), ciphertext) << "deterministic";
        EXPECT_EQ(Decrypt(ciphertext, password, algorithm, strong), text);
        // Each mode must fail to read the other mode's ciphertext.
        EXPECT_NE(Decrypt(ciphertext, password, algorithm, !strong), text);
      }
    }
  }
}

TEST(Scheme, OnlyStrengthenedEncryptionTrimsSpaces) {
  const std::string text = "  spaced out  ";
  // Strengthened encryption trims both the text and the password. The password must then be given
  // as "pw" to decrypt, while " pw " fails.
  const std::string strong = Encrypt(text, " pw ", 19, true);
  EXPECT_EQ(Decrypt(strong, "pw", 19, true), "spaced out");
  EXPECT_NE(Decrypt(strong, " pw ", 19, true), "spaced out");
  const std::string normal = Encrypt(text, " pw ", 19, false);
  // Normal mode keeps the spaces in both the text and the password.
  EXPECT_EQ(Decrypt(normal, " pw ", 19, false), text);
}

TEST(Scheme, FullWidthSpacesAreTrimmedToo) {
  const std::string text = "\xA1\xA1 inner \xA1\xA1";
  // The two-byte full-width spaces at each end are trimmed together with the ASCII spaces inside
  // them, leaving only "inner".
  EXPECT_EQ(Decrypt(Encrypt(text, "k", 1, true), "k", 1, true), "inner");
}

}  // namespace
}  // namespace quillan::app
