#pragma once

// The loopback server of TestServer behind a C interface. The HTTP library is compiled for
// libstdc++ only, so a build on another standard library compiles this part against libstdc++, and
// nothing of either standard library may cross between the two. Safe from any thread.
extern "C" {

struct TestHttpServer;

// Serves the folder on 127.0.0.1, or on [::1] where `isIpv6` is not 0. The scheme is a
// TestServer::Scheme. Null when the server cannot start.
TestHttpServer* TestHttpServerStart(const char* root, int scheme, int isIpv6);
void TestHttpServerStop(TestHttpServer* server);

// Valid until the server stops.
const char* TestHttpServerUrl(const TestHttpServer* server);

// The PEM file of the process's certificate authority; empty when it could not be made.
const char* TestHttpServerAuthorityFile();

void TestHttpServerSetRedirectTarget(TestHttpServer* server, const char* baseUrl);
void TestHttpServerSetRedirectStatus(TestHttpServer* server, int status);
void TestHttpServerSetRoot(TestHttpServer* server, const char* root);
// The fault is a Testing::Fault.
void TestHttpServerSetFault(TestHttpServer* server, const char* pathPart, int fault, int times);
void TestHttpServerClearFaults(TestHttpServer* server);

// Hands `take` each path asked for so far that contains the part, in order.
void TestHttpServerRequests(const TestHttpServer* server, const char* pathPart,
                            void (*take)(void* context, const char* path), void* context);
void TestHttpServerClearRequests(TestHttpServer* server);
}
