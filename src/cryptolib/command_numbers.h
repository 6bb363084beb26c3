// The crypto library's command numbers: each command's index in the library's command table,
// in its command entry table and in the glue's jump slots.
#ifndef QUILLAN_CRYPTOLIB_COMMAND_NUMBERS_H_
#define QUILLAN_CRYPTOLIB_COMMAND_NUMBERS_H_

namespace quillan::cryptolib {

namespace command {

inline constexpr int kGetdataAdd = 0;
inline constexpr int kGetadd = 1;
inline constexpr int kRol = 2;
inline constexpr int kRor = 3;
inline constexpr int kEncodeBin = 4;
inline constexpr int kDecodeBin = 5;
inline constexpr int kBase64Encode = 6;
inline constexpr int kBase64Decode = 7;
inline constexpr int kEncodeFile = 8;
inline constexpr int kDecodeFile = 9;
inline constexpr int kHashBin = 10;
inline constexpr int kHashFile = 11;
inline constexpr int kZipBin = 12;
inline constexpr int kUnzipBin = 13;
inline constexpr int kRsaEn = 14;
inline constexpr int kRsaDe = 15;
inline constexpr int kInt2Hex = 16;
inline constexpr int kHex2Int = 17;

}  // namespace command

inline constexpr int kCommandCount = command::kHex2Int + 1;

}  // namespace quillan::cryptolib

#endif  // QUILLAN_CRYPTOLIB_COMMAND_NUMBERS_H_
