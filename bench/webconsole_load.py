#!/usr/bin/env python3
"""The load of the web console benchmark: REQUESTS GETs of one URL, CONCURRENCY at a time, each
client on its own keep-alive connection. Prints one line: errors, p50 and p99 latency in ms,
the slowest, the wall time, requests per second and the page's size.
Usage: webconsole_load.py URL REQUESTS CONCURRENCY [LOGIN:PASSWORD]"""
import base64
import http.client
import sys
import threading
import time
import urllib.parse


def main():
    url, total, concurrency = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    headers = {}
    if len(sys.argv) > 4:
        headers["Authorization"] = "Basic " + base64.b64encode(sys.argv[4].encode()).decode()
    parts = urllib.parse.urlsplit(url)
    target = parts.path + ("?" + parts.query if parts.query else "")
    latencies, errors, sizes = [], [0], set()
    lock = threading.Lock()
    remaining = [total]

    def client():
        connection = None
        while True:
            with lock:
                if remaining[0] == 0:
                    break
                remaining[0] -= 1
            start = time.perf_counter()
            try:
                if connection is None:
                    connection = http.client.HTTPConnection(parts.hostname, parts.port, timeout=60)
                connection.request("GET", target, headers=headers)
                response = connection.getresponse()
                body = response.read()
                ok = response.status == 200
                if response.getheader("Connection", "").lower() == "close" or response.version == 10:
                    connection.close()
                    connection = None
            except (OSError, http.client.HTTPException):
                ok, body = False, b""
                if connection:
                    connection.close()
                connection = None
            elapsed = time.perf_counter() - start
            with lock:
                if ok:
                    latencies.append(elapsed)
                    sizes.add(len(body))
                else:
                    errors[0] += 1
        if connection:
            connection.close()

    threads = [threading.Thread(target=client) for _ in range(concurrency)]
    start = time.perf_counter()
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    wall = time.perf_counter() - start
    latencies.sort()
    pick = lambda q: latencies[min(len(latencies) - 1, int(q * len(latencies)))] * 1000 if latencies else 0
    print("errors=%d p50_ms=%.1f p99_ms=%.1f max_ms=%.1f wall_s=%.2f requests_per_s=%.1f bytes=%s"
          % (errors[0], pick(0.50), pick(0.99), latencies[-1] * 1000 if latencies else 0, wall, total / wall,
             ",".join(map(str, sorted(sizes)))))


if __name__ == "__main__":
    main()
