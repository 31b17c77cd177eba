// What the station devices cost a tracking cycle: handing a target to a device's thread, while
// the daemon answers nothing (a listener that never accepts: each connection's first command
// waits out the exchange timeout in the thread, then the thread keeps quiet until its retry).

#include "station/device_channel.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A local port that takes connections into its backlog and never answers.
class SilentListener {
public:
    SilentListener()
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(socket_, 16);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(socket_); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::uint16_t port() const { return port_; }

private:
    int socket_ = -1;
    std::uint16_t port_ = 0;
};

void BM_StationPostToASilentDaemon(benchmark::State& bench)
{
    const SilentListener silent;
    ChannelSettings settings;
    settings.kind = DeviceKind::ROTATOR;
    settings.address = { "127.0.0.1", silent.port() };
    settings.report = [](const std::string&) {};
    DeviceChannel channel(settings);
    StationTarget target;
    target.follow = true;
    target.pass = 1;
    double azimuth = 0.0;
    for (auto _ : bench) {
        target.direction = { azimuth, 10.0 };
        azimuth = azimuth < 359.0 ? azimuth + 1.0 : 0.0;
        channel.post(target);
    }
}
BENCHMARK(BM_StationPostToASilentDaemon);

} // namespace
