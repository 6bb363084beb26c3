// The line breaks of texts between a terminal or file ("\n") and the tool's boxes, which hold
// them as "\r\n": encrypt takes a text with "\r\n" throughout, decrypt writes it with "\n", so
// that a text gives the same ciphertext in the window and on the command line.
#ifndef QUILLAN_CLI_LINE_BREAKS_H_
#define QUILLAN_CLI_LINE_BREAKS_H_

#include <string>

namespace quillan::cli {

// Turns every "\n" that does not follow a "\r" into "\r\n", in place: one pass to count and,
// when there is one, one growth of the string and one pass from its end.
void LineFeedsToCrLf(std::string& text);

// Turns every "\r\n" into "\n", in place and in one pass; a lone "\r" stays.
void CrLfToLineFeeds(std::string& text);

}  // namespace quillan::cli

#endif  // QUILLAN_CLI_LINE_BREAKS_H_
