// Registered messages and their broadcast, in place of the platform's registered window
// messages. A process-wide table gives each message name one number, the same for every
// caller (names compare without regard to ASCII case, numbers lie in $C000..$FFFF). A
// broadcast queues the message for every hook installed at that moment; the thread that
// runs the application's message loop (the main thread) delivers the queued messages
// with DispatchPostedMessages. Broadcasting may happen from any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct TMessage {
  uint32_t Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  bool Handled = false;
};

using TMessageHook = std::function<void(TMessage& Message)>;

namespace window_messages_detail {

struct THook {
  TMessageHook Handler;
  std::atomic<bool> Alive{true};
};

struct TState {
  std::mutex Lock;
  std::map<std::string, uint32_t> Names;
  uint32_t NextNumber = 0xC000;
  std::map<int, std::shared_ptr<THook>> Hooks;
  int NextHook = 1;
  std::deque<std::pair<TMessage, std::vector<std::shared_ptr<THook>>>> Queue;
};

inline TState& State()
{
  static TState* state = new TState; // lives as long as the process
  return *state;
}

} // namespace window_messages_detail

// The number of a message name; 0 when the range is used up.
inline uint32_t RegisterWindowMessage(std::string_view Name)
{
  auto& s = window_messages_detail::State();
  std::string key(Name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  std::lock_guard<std::mutex> lock(s.Lock);
  if (const auto it = s.Names.find(key); it != s.Names.end())
    return it->second;
  if (s.NextNumber > 0xFFFF)
    return 0;
  s.Names.emplace(key, s.NextNumber);
  return s.NextNumber++;
}

// Installs a hook that sees every dispatched message; returns its handle.
inline int AddMessageHook(TMessageHook Hook)
{
  auto& s = window_messages_detail::State();
  auto hook = std::make_shared<window_messages_detail::THook>();
  hook->Handler = std::move(Hook);
  std::lock_guard<std::mutex> lock(s.Lock);
  const int id = s.NextHook++;
  s.Hooks.emplace(id, std::move(hook));
  return id;
}

// After this returns the hook is never called again, not even for queued messages.
inline void RemoveMessageHook(int Handle)
{
  auto& s = window_messages_detail::State();
  std::lock_guard<std::mutex> lock(s.Lock);
  if (const auto it = s.Hooks.find(Handle); it != s.Hooks.end()) {
    it->second->Alive = false;
    s.Hooks.erase(it);
  }
}

// Queues the message for every installed hook and returns at once.
inline void BroadcastMessage(uint32_t Msg, uintptr_t WParam, intptr_t LParam)
{
  auto& s = window_messages_detail::State();
  std::lock_guard<std::mutex> lock(s.Lock);
  std::vector<std::shared_ptr<window_messages_detail::THook>> targets;
  for (const auto& [id, hook] : s.Hooks)
    targets.push_back(hook);
  s.Queue.emplace_back(TMessage{Msg, WParam, LParam, false}, std::move(targets));
}

// Delivers the queued messages, each to every hook it was posted to, in posting order
// (also messages posted by the hooks meanwhile). Returns the number of messages.
inline size_t DispatchPostedMessages()
{
  auto& s = window_messages_detail::State();
  size_t count = 0;
  for (;;) {
    std::pair<TMessage, std::vector<std::shared_ptr<window_messages_detail::THook>>> item;
    {
      std::lock_guard<std::mutex> lock(s.Lock);
      if (s.Queue.empty())
        return count;
      item = std::move(s.Queue.front());
      s.Queue.pop_front();
    }
    ++count;
    for (const auto& hook : item.second) {
      if (!hook->Alive)
        continue;
      TMessage message = item.first;
      hook->Handler(message);
    }
  }
}
