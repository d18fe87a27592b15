#pragma once

#include <cstddef>
#include <string>
#include <thread>

// A way to the current X display that carries a client's requests slowly, as
// to an X server that draws slower than its clients send: a remote one, or
// one on a busy machine. It listens on a display of its own on the loopback
// (127.0.0.1:N), takes in at once whatever a client sends, up to a large
// store, and passes it on to the current display's server at a set rate;
// what the server sends back goes to the client at once. A client that sends
// more than the rate therefore falls behind by as long as its store takes to
// pass on, seconds at the most, unless it waits for the server itself.
//
// Its own thread serves every connection made through it until it goes.
class SlowXLink {
 public:
  explicit SlowXLink(std::size_t bytesPerSecond);
  ~SlowXLink();
  SlowXLink(const SlowXLink&) = delete;
  SlowXLink& operator=(const SlowXLink&) = delete;

  // The display name a client connects through, on the current screen.
  const std::string& displayName() const { return displayName_; }

  // The most a connection's store holds before the link stops reading the
  // client: at the rate, this many bytes are the longest the server can fall
  // behind.
  static constexpr std::size_t kStoreBytes = 32u << 20;

 private:
  void serve();

  std::size_t bytesPerSecond_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::string serverSocket_;
  std::string displayName_;
  std::thread thread_;
};
