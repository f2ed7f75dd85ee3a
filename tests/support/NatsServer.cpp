/*
 * Runs a nats-server process for a test: picks loopback ports, writes a config file, forks, and
 * waits until the client port accepts a connection. The config is written once, at construction,
 * and Launch reads the same file each time, which is how Restart keeps the port and the store. A
 * positive pid_ means a child still to be reaped; Stop and Crash reap it and reset pid_ to -1,
 * after which signalling calls do nothing.
 */
#include "support/NatsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>

#ifndef HR_NATS_SERVER
// A build may define this as a full path; a bare name is looked up in PATH by execlp.
#define HR_NATS_SERVER "nats-server"
#endif

namespace TestSupport {
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A bare TCP connect, closed at once: it shows that something is listening on the port and speaks
// no NATS protocol.
bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address = Loopback(port);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

}  // namespace

int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        throw std::runtime_error("no socket for a free port");
    }
    // Binding to port 0 lets the system choose, and getsockname writes the chosen port back into
    // `address`. The socket is closed before returning so that the server can bind the port
    // itself.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("no free loopback port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

NatsServer::NatsServer() : NatsServer(nullptr, FreeLoopbackPort()) {}

NatsServer::NatsServer(const ClusterPlace* place, int port, int monitorPort)
    : port_(port), monitorPort_(monitorPort) {
    url_ = "nats://127.0.0.1:" + std::to_string(port_);
    WriteConfig(place);
    Launch();
}

NatsServer::~NatsServer() {
    Stop();
}

void NatsServer::WriteConfig(const ClusterPlace* place) {
    std::ofstream config(dir_.Path() / "server.conf");
    config << "listen: \"127.0.0.1:" << port_ << "\"\n"
           << "jetstream { store_dir: \"" << (dir_.Path() / "store").string() << "\" }\n";
    // Port 0 stands for no monitoring, and the http line is then left out.
    if (monitorPort_ > 0) {
        config << "http: \"127.0.0.1:" << monitorPort_ << "\"\n";
    }
    if (place != nullptr) {
        config << "server_name: " << place->name << "\n"
               << "cluster {\n  name: hr_test\n  listen: \"127.0.0.1:" << place->routePort
               << "\"\n  routes: [\n";
        for (int peer : place->peers) {
            config << "    \"nats-route://127.0.0.1:" << peer << "\"\n";
        }
        config << "  ]\n}\n";
    }
}

void NatsServer::Launch() {
    // Both paths are built before the fork, so the child has nothing to do but exec.
    const std::string configPath = (dir_.Path() / "server.conf").string();
    const std::string logPath = (dir_.Path() / "server.log").string();
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("cannot start nats-server");
    }
    if (pid_ == 0) {
        execlp(HR_NATS_SERVER, HR_NATS_SERVER, "-c", configPath.c_str(), "-l", logPath.c_str(),
               static_cast<char*>(nullptr));
        // Reached only when the exec fails. _exit skips the exit handlers and buffered output
        // copied from the test process, and the parent's waitpid below then sees the child end.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("nats-server exited at start; see " + logPath);
        }
        if (Accepts(port_)) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // When the constructor throws, the destructor does not run, so the child has to be stopped
    // here or it would outlive the test.
    Stop();
    throw std::runtime_error("nats-server did not start listening within 60 s");
}

void NatsServer::Stop() {
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    // Zero from waitpid means the child is still running. A frozen server leaves SIGTERM pending,
    // so stopping one takes the full five seconds and ends with SIGKILL, which works on a stopped
    // process too.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

void NatsServer::Freeze() {
    if (pid_ > 0) {
        kill(pid_, SIGSTOP);
    }
}

void NatsServer::Crash() {
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

void NatsServer::Restart() {
    Stop();
    Launch();
}

std::unique_ptr<NatsServer> NatsServer::WithMonitor() {
    const int port = FreeLoopbackPort();
    int monitor = FreeLoopbackPort();
    // The first port is no longer held once its probe socket closes, so the system may hand out
    // the same number again.
    while (monitor == port) {
        monitor = FreeLoopbackPort();
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<NatsServer>(new NatsServer(nullptr, port, monitor));
}

// All ports are picked before the first launch because each config names the route ports of its
// peers: with a count of 3, n2 lists those of n1 and n3. The servers start one after another, each
// waiting only for its own client port, so returning does not mean that the routes have joined. If
// one fails to start, the vector stops those already running.
std::vector<std::unique_ptr<NatsServer>> NatsServer::Cluster(int count) {
    std::vector<int> clientPorts;
    std::vector<int> routePorts;
    for (int i = 0; i < count; ++i) {
        clientPorts.push_back(FreeLoopbackPort());
        routePorts.push_back(FreeLoopbackPort());
    }
    std::vector<std::unique_ptr<NatsServer>> servers;
    for (int i = 0; i < count; ++i) {
        ClusterPlace place;
        place.name = "n" + std::to_string(i + 1);
        place.routePort = routePorts[static_cast<std::size_t>(i)];
        for (int j = 0; j < count; ++j) {
            if (j != i) {
                place.peers.push_back(routePorts[static_cast<std::size_t>(j)]);
            }
        }
        servers.push_back(
            std::unique_ptr<NatsServer>(new NatsServer(&place, clientPorts[static_cast<std::size_t>(i)])));
    }
    return servers;
}

}  // namespace TestSupport
