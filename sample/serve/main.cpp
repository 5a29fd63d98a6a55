/*
 * Binds a loopback port, prints the URL and then serves the folder. The URL comes after the
 * binding, so that it shows the real port even when the system chose it.
 */
#include <CLI/CLI.hpp>
#include <httplib.h>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
  std::string folder;
  int port = 0;
  CLI::App cli("Serves a folder over HTTP on loopback, and prints its URL.");
  cli.add_option("folder", folder, "The web root")->required()->check(CLI::ExistingDirectory);
  cli.add_option("--port", port, "By default, any that is free")->check(CLI::Range(1, 65535));
  CLI11_PARSE(cli, argc, argv);

  constexpr auto Loopback = "127.0.0.1";
  httplib::Server server;
  server.set_mount_point("/", folder);
  server.set_tcp_nodelay(true);
  // The game keeps its connections open, and each takes a thread.
  server.new_task_queue = [] { return new httplib::ThreadPool(32); };
  if (port == 0) {
    port = server.bind_to_any_port(Loopback);
  } else if (!server.bind_to_port(Loopback, port)) {
    // Matches what bind_to_any_port returns on failure, so one check below covers both ways.
    port = -1;
  }
  if (port < 0) {
    std::cerr << "The port is not free.\n";
    return 1;
  }
  // std::endl flushes, so a reader on a pipe has the URL before the next line blocks.
  std::cout << "http://" << Loopback << ':' << port << std::endl;
  return server.listen_after_bind() ? 0 : 1;
}
