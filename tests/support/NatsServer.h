#pragma once

#include "support/TempDir.h"

#include <sys/types.h>
#include <string>
#include <vector>

namespace TestSupport {

// A free TCP port on 127.0.0.1 at the moment of asking.
int FreeLoopbackPort();

// A nats-server process of the test's own, with JetStream on and its store in a temporary
// folder, listening on a free loopback port. Stopped (by its process id) when the object goes.
// Several of them made with Cluster() form one cluster over loopback.
class NatsServer {
public:
    NatsServer();
    ~NatsServer();
    NatsServer(const NatsServer&) = delete;
    NatsServer& operator=(const NatsServer&) = delete;

    // `count` servers routed to each other; JetStream is clustered across them.
    static std::vector<std::unique_ptr<NatsServer>> Cluster(int count);
    // One server that also answers its monitoring endpoint (HTTP: /varz, /connz) on another free
    // loopback port.
    static std::unique_ptr<NatsServer> WithMonitor();

    const std::string& Url() const { return url_; }
    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    int MonitorPort() const { return monitorPort_; }

    // Ends the process and waits for it (a crash as the clients see it).
    void Stop();
    // Stops the process where it stands: connections stay open and what clients send waits unread
    // in the sockets. Crash() then loses it, as a machine that dies does.
    void Freeze();
    // Kills the process at once (frozen or not) and waits for it.
    void Crash();
    // Starts it again on the same port with the same store.
    void Restart();

private:
    struct ClusterPlace {
        std::string name;
        int routePort = 0;
        std::vector<int> peers;
    };
    NatsServer(const ClusterPlace* place, int port, int monitorPort = 0);
    void Launch();
    void WriteConfig(const ClusterPlace* place);

    TempDir dir_;
    int port_ = 0;
    int monitorPort_ = 0;
    std::string url_;
    pid_t pid_ = -1;
};

}  // namespace TestSupport
