// The crypto library's own texts: command, argument and constant names, descriptions, the
// categories and the two constant lists. Written in UTF-8 here and compiled to GBK bytes,
// the code page of every runtime text.
#include "cryptolib/library_texts.h"

#include <iterator>
#include <string_view>

#include "algorithms/algorithm_table.h"

namespace quillan::cryptolib {

namespace {

// Each argument row gives the name, a description (nullptr when it has none), the type tag and the
// flags. Only the two address commands take kAnyType, and they take it with kArgumentByReference.
constexpr ArgumentText kArguments0[] = {
    {"欲取其内存地址的变量或数组", "如果数组中没有数据，得到的地址是没用的。哈～～", kAnyType, kArgumentByReference},
};
constexpr ArgumentText kArguments1[] = {
    {"欲取其内存地址的变量或数组", "得到变量或数组的内存地址，不是数据地址噢。", kAnyType, kArgumentByReference},
};
constexpr ArgumentText kArguments2[] = {
    {"欲循环左移位的整数", nullptr, runtime::kTagInt, 0},
    {"左移的位数", nullptr, runtime::kTagInt, 0},
};
constexpr ArgumentText kArguments3[] = {
    {"欲循环右移位的整数", nullptr, runtime::kTagInt, 0},
    {"右移的位数", nullptr, runtime::kTagInt, 0},
};
constexpr ArgumentText kArguments4[] = {
    {"欲进行加密的字节集", nullptr, runtime::kTagBytes, 0},
    {"密码", nullptr, runtime::kTagText, 0},
    {"算法", nullptr, runtime::kTagInt, 0},
};
constexpr ArgumentText kArguments5[] = {
    {"欲进行解密的文本", nullptr, runtime::kTagText, 0},
    {"密码", nullptr, runtime::kTagText, 0},
    {"算法", nullptr, runtime::kTagInt, 0},
};
constexpr ArgumentText kArguments6[] = {
    {"欲编码的字节集", nullptr, runtime::kTagBytes, 0},
};
constexpr ArgumentText kArguments7[] = {
    {"欲解码的文本", nullptr, runtime::kTagText, 0},
};
constexpr ArgumentText kArguments8[] = {
    {"欲加密的全路径文件名", nullptr, runtime::kTagText, 0},
    {"加密后保存的全路径文件名", nullptr, runtime::kTagText, 0},
    {"密码", nullptr, runtime::kTagText, 0},
    {"算法", nullptr, runtime::kTagInt, 0},
};
constexpr ArgumentText kArguments9[] = {
    {"欲解密的全路径文件名", nullptr, runtime::kTagText, 0},
    {"解密后保存的全路径文件名", nullptr, runtime::kTagText, 0},
    {"密码", nullptr, runtime::kTagText, 0},
    {"算法", nullptr, runtime::kTagInt, 0},
};
constexpr ArgumentText kArguments10[] = {
    {"欲取摘要的字节集", nullptr, runtime::kTagBytes, 0},
    {"算法", nullptr, runtime::kTagInt, 0},
};
constexpr ArgumentText kArguments11[] = {
    {"欲取摘要的全路径文件名", nullptr, runtime::kTagText, 0},
    {"算法", nullptr, runtime::kTagInt, 0},
};
constexpr ArgumentText kArguments12[] = {
    {"欲进行压缩的字节集", nullptr, runtime::kTagBytes, 0},
};
constexpr ArgumentText kArguments13[] = {
    {"欲进行解压缩的字节集", nullptr, runtime::kTagBytes, 0},
};
// The private key and modulus are text arguments whose descriptions ask for hexadecimal numbers.
// The signature check in kArguments15 takes the same modulus along with the public key.
constexpr ArgumentText kArguments14[] = {
    {"待签署字节集数据", nullptr, runtime::kTagBytes, 0},
    {"签署者私钥文本", "为十六进制数值文本", runtime::kTagText, 0},
    {"签署者公共模数", "为十六进制数值文本", runtime::kTagText, 0},
};
constexpr ArgumentText kArguments15[] = {
    {"待签署字节集数据", nullptr, runtime::kTagBytes, 0},
    {"签署结果文本", "必须为“数字签名_”命令所返回的结果", runtime::kTagText, 0},
    {"签署者公钥文本", "为十六进制数值文本", runtime::kTagText, 0},
    {"签署者公共模数", "为十六进制数值文本", runtime::kTagText, 0},
};
constexpr ArgumentText kArguments16[] = {
    {"欲取转换的十进制数文本", "不支持小数形式，太长慢噢。附带产品！哈～～", runtime::kTagText, 0},
};
constexpr ArgumentText kArguments17[] = {
    {"欲取转换的十六进制数文本", "不支持小数形式，太长慢噢。附带产品！哈～～", runtime::kTagText, 0},
};

}  // namespace

// The array is sized kCommandCount, so an extra row fails to compile and a missing one is left
// value-initialised. Each row gives the Chinese name, the English name, the description, a
// category number, the return tag, the list added to the description, and the argument table with
// its length. std::size keeps that length tied to its array. The category number counts from 1
// through kCategoryTexts in order: 1 for memory, 2 for the number commands (rol, ror, int2hex,
// hex2int), and so on to 7 for RSA.
const CommandText kCommandTexts[kCommandCount] = {
    {"取变量数据地址_", "GetdataAdd",
     "返回指定变量或数组的内存数据地址。",
     1, runtime::kTagInt, DescriptionList::kNone, kArguments0,
     static_cast<std::int32_t>(std::size(kArguments0))},
    {"取变量地址_", "Getadd",
     "返回指定变量或数组的内存地址。",
     1, runtime::kTagInt, DescriptionList::kNone, kArguments1,
     static_cast<std::int32_t>(std::size(kArguments1))},
    {"循环左移位", "rol",
     "把一个整数值的各个二进制位（bit）依次向左循环移动指定位数后返回。",
     2, runtime::kTagInt, DescriptionList::kNone, kArguments2,
     static_cast<std::int32_t>(std::size(kArguments2))},
    {"循环右移位", "ror",
     "把一个整数值的各个二进制位（bit）依次向右循环移动指定位数后返回。",
     2, runtime::kTagInt, DescriptionList::kNone, kArguments3,
     static_cast<std::int32_t>(std::size(kArguments3))},
    {"数据加密", "encodebin",
     "对字节集进行相应算法方式加密，返回经base64变换后的文本。失败返回空文本！加密算法常量为：",
     3, runtime::kTagText, DescriptionList::kAlgorithms, kArguments4,
     static_cast<std::int32_t>(std::size(kArguments4))},
    {"数据解密", "decodebin",
     "对［数据加密］返回的经base64变换后的文本进行相应算法解密，返回原字节集。失败返回空字节集！加密算法常量为：",
     3, runtime::kTagBytes, DescriptionList::kAlgorithms, kArguments5,
     static_cast<std::int32_t>(std::size(kArguments5))},
    {"BASE64编码", "base64encode",
     "对字节集进行编码，返回编码后文本。失败返回空文本！",
     5, runtime::kTagText, DescriptionList::kNone, kArguments6,
     static_cast<std::int32_t>(std::size(kArguments6))},
    {"BASE64解码", "base64decode",
     "对［BASE64编码］返回文本进行解码，返回原字节集。失败返回空字节集！",
     5, runtime::kTagBytes, DescriptionList::kNone, kArguments7,
     static_cast<std::int32_t>(std::size(kArguments7))},
    {"文件加密", "encodefile",
     "对文件进行相应算法加密，失败返回-假。加密算法常量为：",
     3, runtime::kTagBool, DescriptionList::kAlgorithms, kArguments8,
     static_cast<std::int32_t>(std::size(kArguments8))},
    {"文件解密", "decodefile",
     "对文件进行相应算法解密，失败返回-假。加密算法常量为：",
     3, runtime::kTagBool, DescriptionList::kAlgorithms, kArguments9,
     static_cast<std::int32_t>(std::size(kArguments9))},
    {"数据取摘要", "hashbin",
     "对字节集进行相应hash计算，返回计算值。失败返回空文本！取摘要类型常量为：",
     4, runtime::kTagText, DescriptionList::kDigests, kArguments10,
     static_cast<std::int32_t>(std::size(kArguments10))},
    {"文件取摘要", "hashfile",
     "对文件进行相应hash计算，返回计算值。失败返回空文本！取摘要类型常量为：",
     4, runtime::kTagText, DescriptionList::kDigests, kArguments11,
     static_cast<std::int32_t>(std::size(kArguments11))},
    {"数据压缩", "zipbin",
     "对字节集进行压缩处理！",
     6, runtime::kTagBytes, DescriptionList::kNone, kArguments12,
     static_cast<std::int32_t>(std::size(kArguments12))},
    {"数据解压", "unzipbin",
     "对经［数据压缩］处理后的字节集进行解压缩处理！失败返回空字节集！",
     6, runtime::kTagBytes, DescriptionList::kNone, kArguments13,
     static_cast<std::int32_t>(std::size(kArguments13))},
    {"数字签名_", "rsaen",
     "使用RSA非对称密钥算法对指定字节集数据进行签署，返回签署后的结果文本。",
     7, runtime::kTagText, DescriptionList::kNone, kArguments14,
     static_cast<std::int32_t>(std::size(kArguments14))},
    {"签名验证_", "rsade",
     "使用指定公钥和签署结果文本对被签署字节集数据进行验证，如验证通过则说明该字节集数据必定是此公钥拥有者（即签署者）所认可的，且签署后未经任何篡改。验证通过返回真，否则返回假。",
     7, runtime::kTagBool, DescriptionList::kNone, kArguments15,
     static_cast<std::int32_t>(std::size(kArguments15))},
    {"int2hex", "int2hex",
     "用于将任意长十进制数转为十六进制数，不支持小数形式。太长的话可能慢噢。:)~~",
     2, runtime::kTagText, DescriptionList::kNone, kArguments16,
     static_cast<std::int32_t>(std::size(kArguments16))},
    {"hex2int", "hex2int",
     "用于将任意长十六进制数转为十进制数，不支持小数形式。太长的话可能慢噢。:)~~",
     2, runtime::kTagText, DescriptionList::kNone, kArguments17,
     static_cast<std::int32_t>(std::size(kArguments17))},
};

// Each category is zero-terminated; they follow one another.
const char kCategoryTexts[] =
    "0000内存相关\0"
    "0000数值相关\0"
    "0000加解密相关\0"
    "0000取数据摘要相关\0"
    "0000BASE64相关\0"
    "0000压缩解压相关\0"
    "0000rsa相关\0"
    ;
// sizeof counts every byte of the literal. That includes the explicit "\0" after the last category
// and the literal's own terminator, so the seven zero-terminated entries are followed by one more
// zero byte.
const std::size_t kCategoryTextsSize = sizeof(kCategoryTexts);

const LibraryTexts kLibraryTexts = {
    "d8e7c5a2-4b1f-4e93-9c6a-1f0b7e3a5d21",
    "加解密支持库",
    "数据与文件加解密、取数据摘要、BASE64编码、数据压缩及RSA数字签名。",
    "Quillan",
    "https://quillan.invalid",
    "二十种加密算法与十一种摘要类型。",
};

namespace {

// Every constant's Chinese name starts with one of the first two prefixes. kValueMark sits between
// a list entry's padding and its number.
constexpr char kAlgorithmPrefix[] = "加解密_";
constexpr char kDigestPrefix[] = "取摘要_";
constexpr char kValueMark[] = "值：";

// A constant's Chinese name is its prefix and its English name, less the underscore that
// keeps "_3DES" an identifier.
std::string ChineseName(const char* prefix, std::string_view english_name) {
  // Only one leading underscore is dropped. With the algorithm prefix, "_3DES" gives "加解密_3DES",
  // not "加解密__3DES". A name without an underscore is appended unchanged.
  if (english_name.starts_with('_')) english_name.remove_prefix(1);
  return std::string(prefix).append(english_name);
}

// "#加解密_DES  值：4": the name, the row's spaces, the value.
void AppendListEntry(std::string& list, const char* prefix, std::string_view english_name,
                     int spaces, int value) {
  // Entries are joined by commas with none before the first, so the first call leaves no leading
  // separator.
  if (!list.empty()) list += ',';
  list += '#';
  list += ChineseName(prefix, english_name);
  // The padding width comes from the row's list_spaces. With spaces 2 and value 4, DES becomes
  // "#加解密_DES  值：4".
  list.append(static_cast<std::size_t>(spaces), ' ');
  list += kValueMark;
  list += std::to_string(value);
}

}  // namespace

// One vector holds both tables. A cipher goes at number - 1 and a digest at type - 1, so the
// cipher numbers and digest types together must fill 1..total exactly once each. A shared value
// overwrites the earlier entry, a gap keeps a default ConstantText, and a value past the total
// indexes beyond the vector, since operator[] is unchecked.
std::vector<ConstantText> ConstantTexts() {
  std::vector<ConstantText> constants(CipherTable().size() + DigestTable().size());
  for (const CipherDescriptor& c : CipherTable()) {
    // The English name is kept as written, underscore included, while the Chinese name drops it.
    constants[c.number - 1] = {ChineseName(kAlgorithmPrefix, c.constant),
                               std::string(c.constant), c.number};
  }
  // Digests are written after the ciphers. One whose type equals a cipher number replaces that
  // cipher's entry.
  for (const DigestDescriptor& d : DigestTable()) {
    constants[d.type - 1] = {ChineseName(kDigestPrefix, d.constant), std::string(d.constant),
                             d.type};
  }
  return constants;
}

// Entries follow CipherTable order, not numeric order, so the list reads in whatever order the
// table is declared.
std::string AlgorithmList() {
  std::string list;
  for (const CipherDescriptor& c : CipherTable()) {
    AppendListEntry(list, kAlgorithmPrefix, c.constant, c.list_spaces, c.number);
  }
  // Only the algorithm list ends in a full stop.
  return list + '.';
}

// This builds the same comma-joined form with the digest prefix and each digest's type as its
// value, but without a closing full stop. An empty table gives an empty string.
std::string DigestList() {
  std::string list;
  for (const DigestDescriptor& d : DigestTable()) {
    AppendListEntry(list, kDigestPrefix, d.constant, d.list_spaces, d.type);
  }
  return list;
}

}  // namespace quillan::cryptolib
