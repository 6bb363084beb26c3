// The readable description of a form resource: UTF-8 text from which the build makes the
// program's form resource, and which `form_tool print` writes for any resource.
//
//   # comment
//   [window 0x52010001]
//   designer_word_1 = 0x00BBEAF0
//   [unit 0x06010000 window ""]
//   left = 50
//   event 0 = routine 0            # or: none
//   caption = "Quillan"
//   icon = file("window.ico")      # beside the description or in a search folder
//   data_block = hex("00FF")
//   [unit 0x1601003A combo-box "组合框算法"]
//   item_values = [1, 2, 3]
//   item_texts = ["算法_Blowfish", "算法_Cast128", "算法_Cast256"]
//   [unit 0x16010032 toolbar "工具条1"]
//   button = 102 enabled button "加强" "增加加密强度"
//
// A window section is followed by its unit sections in unit order, the window unit first.
// A unit section names its id, its type (window, edit-box, label, combo-box, toolbar,
// menu-item for class-2 ids, or a type tag number) and its name. The component data of
// the five named types is given field by field; of any other type, or data that the
// named fields cannot reproduce, as `data = hex(...)`. Fields left out keep their
// defaults. Texts are converted to GBK; one that GBK cannot hold is an error, and \xNN
// gives a raw byte.
#ifndef QUILLAN_UI_RESOURCE_FORM_DESCRIPTION_H_
#define QUILLAN_UI_RESOURCE_FORM_DESCRIPTION_H_

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/resource/form_resource.h"

namespace quillan::ui {

struct DescriptionSource {
  // Named in error messages. Its folder is searched first for file("...") blocks; empty
  // for a text that comes from no file.
  std::filesystem::path path;
  // Searched in order after the description's folder.
  std::vector<std::filesystem::path> search_folders;
};

struct DescriptionError {
  std::string file;
  int line = 0;
  std::string message;
  // "file:line: message"
  std::string ToString() const;
};

// Builds the resource a description describes, or nothing with the first error. Every
// resource it returns is one that ReadFormResource accepts once written.
std::optional<FormResource> ParseFormDescription(std::string_view text,
                                                 const DescriptionSource& source,
                                                 DescriptionError* error = nullptr);

// Writes every field, so that building the print gives back the resource exactly.
std::string PrintFormDescription(const FormResource& resource);

}  // namespace quillan::ui

#endif  // QUILLAN_UI_RESOURCE_FORM_DESCRIPTION_H_
