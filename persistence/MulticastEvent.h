// Notification events: a handler is an object and one of its methods taking the sender,
// comparable like the method pointers it replaces; a multicast event calls several.
#pragma once

#include <algorithm>
#include <vector>

class TNotifyEvent {
public:
  TNotifyEvent() = default;

  // Method: void (T::*)(void* Sender).
  template <auto Method, class T>
  static TNotifyEvent Of(T* Object)
  {
    TNotifyEvent e;
    e.FData = Object;
    e.FCode = &Thunk<Method, T>;
    return e;
  }

  explicit operator bool() const { return FCode != nullptr; }
  void operator()(void* Sender) const { FCode(FData, Sender); }
  friend bool operator==(const TNotifyEvent&, const TNotifyEvent&) = default;

private:
  template <auto Method, class T>
  static void Thunk(void* Data, void* Sender)
  {
    (static_cast<T*>(Data)->*Method)(Sender);
  }

  void* FData = nullptr;
  void (*FCode)(void*, void*) = nullptr;
};

class TMulticastEvent {
public:
  // The first handler takes the first slot, every further one is appended.
  void Add(TNotifyEvent Handler)
  {
    if (!FHandler)
      FHandler = Handler;
    else
      FHandlers.push_back(Handler);
  }
  // Empties the first slot when it holds Handler, else removes every entry equal to it.
  void Remove(TNotifyEvent Handler)
  {
    if (FHandler == Handler)
      FHandler = TNotifyEvent();
    else
      FHandlers.erase(std::remove(FHandlers.begin(), FHandlers.end(), Handler), FHandlers.end());
  }
  // Calls the first slot, then the others in order; Invoking() is true meanwhile, also
  // when a handler raises.
  void Invoke(void* Sender)
  {
    struct TGuard {
      bool& Flag;
      bool Previous;
      ~TGuard() { Flag = Previous; }
    } guard{FInvoking, FInvoking};
    FInvoking = true;
    const TNotifyEvent first = FHandler;
    const std::vector<TNotifyEvent> rest = FHandlers;
    if (first)
      first(Sender);
    for (const TNotifyEvent& h : rest)
      h(Sender);
  }
  bool Invoking() const { return FInvoking; }
  bool Empty() const { return !FHandler && FHandlers.empty(); }

private:
  TNotifyEvent FHandler;
  std::vector<TNotifyEvent> FHandlers;
  bool FInvoking = false;
};
