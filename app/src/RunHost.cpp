// The verbs of the host and the machine: the host's constrain angle, snapping and view, its clock,
// version and registered user, and the family's update server, played on this machine.
#include <chrono>

#include "Run.h"
#include "host/Application.h"
#include "host/Document.h"
#include "host/Plugins.h"
#include "host/Quote.h"
#include "loopback/Certificates.h"
#include "loopback/TlsServer.h"

namespace player {

// Only the setting verbs act here; any other verb falls to the default and does nothing.
void Player::Run::hostSetting(const Action& a) {
    host::Application& ap = app();
    switch (a.verb) {
        case Verb::Constrain: ap.plugins().setConstrainAngle(a.number); break;
        case Verb::Snap:
            ap.plugins().setSnapping(a.word == "on");
            // A tolerance of zero or less, as when "snap on" gives no pixels, leaves the current
            // tolerance as it was.
            if (a.number > 0.0) ap.plugins().setSnapTolerance(a.number);
            break;
        case Verb::Zoom: {
            host::Document& doc = document();
            doc.zoom = a.number;
            // The view origin changes only when the line gives a point; otherwise only the zoom
            // changes.
            if (!a.points.empty()) doc.viewOrigin = a.points.front();
            break;
        }
        case Verb::Clock:
            // A refused clock value fails the line, naming the date as written.
            if (!ap.setClock(std::chrono::sys_seconds(std::chrono::seconds(a.seconds))))
                throw Failure{"the host's clock cannot hold " + host::quoted(a.text)};
            break;
        case Verb::User: ap.appInfo().userName = a.text; break;
        case Verb::Organisation: ap.appInfo().userOrganization = a.text; break;
        case Verb::HostVersion: ap.appInfo().majorVersion = static_cast<int>(a.number); break;
        default: break;
    }
}

void Player::Run::server(const Action& a) {
    host::Network& net = app().network();
    // Any earlier server and its route are removed first, so each server line replaces the last,
    // and "offline" leaves none.
    server_.reset();
    net.removeRoute(loopback::familyUpdateHost);
    if (a.word == "offline") return;

    const int status = static_cast<int>(a.number);
    // The reply is built once: status 200 carries "OK", any other code "Status N". The handler
    // ignores the request and sends that same reply every time.
    const std::string reply =
        loopback::TlsServer::response(status, status == 200 ? "OK" : "Status " + std::to_string(status), a.text);
    server_ = std::make_unique<loopback::TlsServer>(
        loopback::certificates().familyUpdates,
        [reply](const std::string&) { return loopback::TlsServer::Reply{reply}; });
    // The host is made to trust the loopback authority so it accepts the server's certificate,
    // then the update host is routed to the server's port on 127.0.0.1.
    net.setTrustedCertificate(loopback::certificates().authorityPem);
    if (!net.setRoute(loopback::familyUpdateHost, "127.0.0.1", server_->port()))
        throw Failure{"the host refused the route to the loopback server"};
}

}  // namespace player
