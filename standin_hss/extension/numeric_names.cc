// Preloaded into the stand-in's daemon: freeDiameter names each incoming connection by a reverse
// lookup of the client's address, which waits on DNS (5 s whenever the resolver drops a query).
// Here every lookup gives the numeric address at once.
#include <dlfcn.h>
#include <netdb.h>

extern "C" int getnameinfo(const struct sockaddr* sa, socklen_t salen, char* host, socklen_t hostlen, char* serv,
                           socklen_t servlen, int flags) {
  using Fn = int (*)(const struct sockaddr*, socklen_t, char*, socklen_t, char*, socklen_t, int);
  static const Fn next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "getnameinfo"));
  if (!next) return EAI_SYSTEM;
  return next(sa, salen, host, hostlen, serv, servlen, (flags & ~NI_NAMEREQD) | NI_NUMERICHOST | NI_NUMERICSERV);
}
