// Information messages that long operations collect for the user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum TInfoMessageKind : uint8_t { imkInfo, imkHint, imkWarning, imkError };

struct TInfoMessage {
  std::string Text;
  TInfoMessageKind Kind = imkInfo;
  void* Data = nullptr; // the object the message is about; not owned
};

class TMessageList {
public:
  void Msg(std::string text, TInfoMessageKind kind, void* data = nullptr)
  {
    FItems.push_back(TInfoMessage{std::move(text), kind, data});
  }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TInfoMessage& operator[](int index) const { return FItems.at(static_cast<size_t>(index)); }
  void Clear() { FItems.clear(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  std::vector<TInfoMessage> FItems;
};
