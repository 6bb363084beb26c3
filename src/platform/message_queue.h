// The per-thread message queue: posting, retrieving and dispatching messages, and sending
// them, within a thread or across threads. Every thread that creates a window or calls one
// of these functions gets a queue of its own.
//
// Retrieval order: messages sent from other threads are handled first (their window
// procedures run inside GetMessage/PeekMessage and are not returned); then posted messages
// in posting order; then input (keys and mouse from the back end); then the quit message.
#ifndef QUILLAN_PLATFORM_MESSAGE_QUEUE_H_
#define QUILLAN_PLATFORM_MESSAGE_QUEUE_H_

#include <cstdint>

#include "platform/types.h"

namespace quillan::platform {

// The calling thread's id (never 0).
ThreadId GetCurrentThreadId();

// Looks for a message for `hwnd` (kNullHwnd: any window or thread message) whose number is in
// [filter_min, filter_max] (both 0: any). The quit message passes every filter. With
// kPmRemove the message is taken off the queue. Returns false when none is waiting.
bool PeekMessage(Message* message, Hwnd hwnd, std::uint32_t filter_min, std::uint32_t filter_max,
                 std::uint32_t remove);

// Waits for a message and removes it. Returns 0 when it is the quit message (message->wparam
// holds the exit code), -1 when `hwnd` is not a window, otherwise 1.
int GetMessage(Message* message, Hwnd hwnd, std::uint32_t filter_min, std::uint32_t filter_max);

// Waits until a posted message, input or the quit message is waiting; handles sent messages
// meanwhile.
bool WaitMessage();

// Turns a key press (WM_KEYDOWN) into a character message (WM_CHAR), placed so that it is the
// next message retrieved. Returns true when a character was made.
bool TranslateMessage(const Message& message);

// Calls the window procedure of message.hwnd with the message and returns its result; 0 for
// a thread message or a window that no longer exists.
LResult DispatchMessage(const Message& message);

// Queues a message for the window's thread and returns at once. kNullHwnd posts a thread
// message to the calling thread. False for an invalid window.
bool PostMessage(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam);

// Queues a thread message. False when the thread has no queue (it has not yet created a
// window or called a queue function, or it has ended).
bool PostThreadMessage(ThreadId thread, std::uint32_t message, WParam wparam, LParam lparam);

// Asks the calling thread's loop to end: GetMessage returns 0 with `exit_code` once no posted
// message or input that passes its filter is left.
void PostQuitMessage(int exit_code);

// Calls the window procedure and returns its result. On the window's own thread this is a
// direct call. From another thread the message is handed to the owner thread, which runs the
// procedure when it next retrieves messages (or while it waits in GetMessage, WaitMessage or
// its own SendMessage), and the caller waits for the result; while waiting it handles
// messages sent to itself, so two threads sending to each other do not deadlock. Returns 0
// for an invalid window, and when the window or its thread goes away before the reply.
LResult SendMessage(Hwnd hwnd, std::uint32_t message, WParam wparam, LParam lparam);

// True while the calling thread runs a message that another thread sent and waits for.
bool InSendMessage();

// Key state of the calling thread as of the last input message it retrieved: the high bit
// (a negative value) while the key is down.
std::int16_t GetKeyState(std::uint32_t virtual_key);

}  // namespace quillan::platform

#endif  // QUILLAN_PLATFORM_MESSAGE_QUEUE_H_
