#include "slow_x_link.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// The first display number tried for the link's own: far above those the
// X servers of the tests take (from 0 up), so that it seldom has to look on.
constexpr int kFirstDisplay = 100;
constexpr int kLastDisplay = 999;
// Bytes read in one go, and the most held for the client before the link
// stops reading the server (the server's answers are few).
constexpr std::size_t kChunk = std::size_t{64} * 1024;
constexpr std::size_t kMostForClient = 1u << 20;
// How often the link passes bytes on while it holds some, and how much it
// may pass in one burst after a pause (a twentieth of a second's worth).
constexpr int kTickMilliseconds = 5;
constexpr double kBurstSeconds = 0.05;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

void setNonBlocking(int descriptor) {
  if (fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK) != 0) fail("fcntl");
}

// Bytes on their way one way, and how far they have been passed on.
struct Queue {
  std::vector<char> bytes;
  std::size_t passed = 0;

  std::size_t waiting() const { return bytes.size() - passed; }
  // Reads what `from` has (at most one chunk); false at its end or on an error.
  bool readFrom(int from) {
    const std::size_t before = bytes.size();
    bytes.resize(before + kChunk);
    const ssize_t got = read(from, bytes.data() + before, kChunk);
    bytes.resize(before + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    return got > 0 || (got < 0 && (errno == EAGAIN || errno == EINTR));
  }
  // Writes up to `most` waiting bytes to `to`; the count written, or -1 on an error.
  ssize_t writeTo(int to, std::size_t most) {
    const ssize_t wrote = write(to, bytes.data() + passed, std::min(most, waiting()));
    if (wrote < 0) return errno == EAGAIN || errno == EINTR ? 0 : -1;
    passed += static_cast<std::size_t>(wrote);
    if (passed > bytes.size() / 2) {
      bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(passed));
      passed = 0;
    }
    return wrote;
  }
};

struct Connection {
  int client = -1;
  int server = -1;
  Queue toServer;
  Queue toClient;
  bool open = true;
};

}  // namespace

SlowXLink::SlowXLink(std::size_t bytesPerSecond) : bytesPerSecond_(bytesPerSecond) {
  // The current display, ":N" or ":N.S", is reached through its local socket.
  const char* current = std::getenv("DISPLAY");
  const std::string name = current != nullptr ? current : "";
  const auto colon = name.rfind(':');
  if (colon != 0) throw std::runtime_error("not a local display: '" + name + "'");
  const auto dot = name.find('.', colon);
  const std::string number = name.substr(colon + 1, dot == std::string::npos ? std::string::npos : dot - colon - 1);
  const std::string screen = dot == std::string::npos ? "0" : name.substr(dot + 1);
  serverSocket_ = "/tmp/.X11-unix/X" + number;

  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) fail("socket");
  int display = kFirstDisplay;
  for (;; ++display) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(6000 + display));
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) break;
    if (errno != EADDRINUSE || display == kLastDisplay) fail("bind");
  }
  if (listen(listener_, 4) != 0) fail("listen");
  displayName_ = "127.0.0.1:" + std::to_string(display) + "." + screen;
  if (pipe2(stopPipe_, O_CLOEXEC) != 0) fail("pipe2");
  thread_ = std::thread([this] { serve(); });
}

SlowXLink::~SlowXLink() {
  if (write(stopPipe_[1], "", 1) != 1) std::abort();  // the thread would never end
  thread_.join();
  close(stopPipe_[0]);
  close(stopPipe_[1]);
  close(listener_);
}

void SlowXLink::serve() {
  std::vector<Connection> connections;
  double allowance = 0;  // bytes that may go to the server now
  auto last = std::chrono::steady_clock::now();
  for (;;) {
    std::vector<pollfd> watched{{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    bool holding = false;
    for (const Connection& connection : connections) {
      const short fromClient = connection.toServer.waiting() < kStoreBytes ? POLLIN : 0;
      const short toClient = connection.toClient.waiting() > 0 ? POLLOUT : 0;
      watched.push_back({connection.client, static_cast<short>(fromClient | toClient), 0});
      const short fromServer = connection.toClient.waiting() < kMostForClient ? POLLIN : 0;
      watched.push_back({connection.server, fromServer, 0});
      holding = holding || connection.toServer.waiting() > 0;
    }
    poll(watched.data(), watched.size(), holding ? kTickMilliseconds : -1);
    if (watched[0].revents != 0) break;

    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    allowance = std::min(allowance + seconds * static_cast<double>(bytesPerSecond_),
                         kBurstSeconds * static_cast<double>(bytesPerSecond_));

    for (std::size_t i = 0; i < connections.size(); ++i) {
      Connection& connection = connections[i];
      const short clientEvents = watched[2 + 2 * i].revents;
      const short serverEvents = watched[3 + 2 * i].revents;
      if ((clientEvents & (POLLIN | POLLHUP | POLLERR)) != 0)
        connection.open = connection.toServer.readFrom(connection.client) && connection.open;
      if ((serverEvents & (POLLIN | POLLHUP | POLLERR)) != 0)
        connection.open = connection.toClient.readFrom(connection.server) && connection.open;
      if (connection.toClient.waiting() > 0 && connection.toClient.writeTo(connection.client, kChunk) < 0)
        connection.open = false;
      if (allowance >= 1 && connection.toServer.waiting() > 0) {
        const ssize_t wrote = connection.toServer.writeTo(connection.server, static_cast<std::size_t>(allowance));
        if (wrote < 0) connection.open = false;
        allowance -= static_cast<double>(std::max<ssize_t>(wrote, 0));
      }
    }
    std::erase_if(connections, [](const Connection& connection) {
      if (connection.open) return false;
      close(connection.client);
      close(connection.server);
      return true;
    });
    // A new connection joins after those polled this time are served: it
    // has no place in `watched` yet.
    if ((watched[1].revents & POLLIN) != 0) {
      const int client = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, serverSocket_.c_str(), sizeof address.sun_path - 1);
      if (client >= 0 && server >= 0 && connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        setNonBlocking(server);
        connections.push_back({client, server, {}, {}, true});
      } else {
        if (client >= 0) close(client);
        if (server >= 0) close(server);
      }
    }
  }
  for (const Connection& connection : connections) {
    close(connection.client);
    close(connection.server);
  }
}
