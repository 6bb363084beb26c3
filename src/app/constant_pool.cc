// Written in UTF-8; the build turns the Chinese literals below into the GBK bytes that the
// tool shows.
#include "app/constant_pool.h"

namespace quillan::app {

alignas(8) const ConstantPool kConstants = {
    "",
    {1, 0},
    "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    ", ",
    ",",
    "加密内容已复制到粘贴板！",  // the encrypted content has been copied to the clipboard
    "提示信息",                  // notice
    "请输入密码。",              // please enter the password
    "粘贴板上的文字含有不能使用的字符：",  // the clipboard's text holds a character that
    "，没有粘贴。",                        // cannot be used: ..., nothing was pasted
};

static_assert(sizeof("加密内容已复制到粘贴板！") == sizeof(ConstantPool::copied_message),
              "the copy message is 24 GBK bytes");
static_assert(sizeof("提示信息") == sizeof(ConstantPool::notice_title),
              "the notice title is 8 GBK bytes");
static_assert(sizeof("请输入密码。") == sizeof(ConstantPool::password_missing),
              "the password message is 12 GBK bytes");

static_assert(sizeof("粘贴板上的文字含有不能使用的字符：") == sizeof(ConstantPool::unusable_character),
              "the unusable-character message is 34 GBK bytes");
static_assert(sizeof("，没有粘贴。") == sizeof(ConstantPool::nothing_pasted),
              "its end is 12 GBK bytes");

}  // namespace quillan::app
