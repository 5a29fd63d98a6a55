// Serves a folder over HTTP on a free loopback port, and prints its URL.

#include <httplib.h>

#include <iostream>

int main(int argc, char** argv) {
  httplib::Server server;
  if (argc != 2 || !server.set_mount_point("/", argv[1])) {
    std::cerr << "Usage: sample-serve FOLDER\n";
    return 2;
  }
  server.set_tcp_nodelay(true);
  // The game keeps its connections open, and each takes a thread.
  server.new_task_queue = [] { return new httplib::ThreadPool(32); };
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port < 0) {
    std::cerr << "No loopback port is free.\n";
    return 1;
  }
  std::cout << "http://127.0.0.1:" << port << std::endl;
  return server.listen_after_bind() ? 0 : 1;
}
