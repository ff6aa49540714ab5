/* A sandbox that may not open the USB bus, for one process: loaded with LD_PRELOAD, it refuses
 * netlink sockets (EACCES), so libusb cannot follow the bus and libusb_init fails, as it does in
 * a container or under a seccomp policy without netlink. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <sys/socket.h>

int socket(int domain, int type, int protocol) {
  static int (*real)(int, int, int);
  if (domain == AF_NETLINK) {
    errno = EACCES;
    return -1;
  }
  if (real == 0) real = (int (*)(int, int, int))dlsym(RTLD_NEXT, "socket");
  return real(domain, type, protocol);
}
