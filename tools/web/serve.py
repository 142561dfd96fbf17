#!/usr/bin/env python3
"""Serves one folder (dist/) over HTTP/1.1 and nothing outside it: no directory listings, no
paths that leave the folder. Sends the pre-compressed copy (.br, .gz) of a file when the
browser accepts it, with the right types for WebAssembly and the manifest. Files whose
names carry the hash of their content are kept by browsers for ever; the page, the service
worker and the other files are revalidated, so a new version is seen at once: every answer
carries an ETag and a Last-Modified date, and a request that already has the file gets
304. With --api URL, requests under /v1/ go to the online boards' service
(keystrike-server) at URL, so that the page and the boards share one origin.

It is safe to leave open to a network: a connection that sends nothing, or only part of a
request, for --timeout seconds is closed, and at most --max-connections are served at once
(others wait in the listen queue until one ends)."""
import argparse
import email.utils
import hashlib
import http.client
import http.server
import os
import re
import socket
import sys
import threading
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json',
    '.txt': 'text/plain; charset=utf-8',
}
# Files whose names carry the hash of their content (keystrike.<hash>.wasm) never change:
# browsers may keep them for ever. Every other file is revalidated, so a new version is
# seen at once.
HASHED = re.compile(r'\.[0-9a-f]{12}\.[a-z]+$')
# The page's own preloads, sent again as a header so that a browser can start them before
# it has read the page.
PRELOAD = re.compile(r'<link rel="preload" href="([^"]+)" as="(fetch|script)"( crossorigin)?>')


def entity_tag(path):
    """A strong validator for one file as stored: its size, modification time and inode."""
    st = os.stat(path)
    key = f'{st.st_size}-{st.st_mtime_ns}-{st.st_ino}'.encode()
    return '"' + hashlib.sha1(key).hexdigest()[:20] + '"', st


def tag_matches(header, tag):
    if header is None:
        return False
    if header.strip() == '*':
        return True
    # Weak comparison, as If-None-Match asks: W/"x" matches "x".
    return any(t.strip().removeprefix('W/') == tag for t in header.split(','))


class Handler(http.server.BaseHTTPRequestHandler):
    root = ''
    server_version = 'keystrike-serve'
    sys_version = ''
    # Keep-alive, so a page's dozen requests share a connection; the socket timeout below
    # ends an idle or half-sent one.
    protocol_version = 'HTTP/1.1'
    timeout = 10

    def resolve(self):
        """The file under root that the request names, or None."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if '\0' in path or '\\' in path:
            return None
        parts = [p for p in path.split('/') if p]
        if any(p in ('.', '..') or p.startswith('.') for p in parts):
            return None
        full = os.path.realpath(os.path.join(self.root, *parts)) if parts else self.root
        if full != self.root and not full.startswith(self.root + os.sep):
            return None
        if os.path.isdir(full):
            full = os.path.join(full, 'index.html')
        return full if os.path.isfile(full) else None

    api = None  # (host, port) of keystrike-server, or None

    def proxy(self):
        """Hands a /v1/ request to the service and its answer back, the client's address
        in X-Forwarded-For."""
        length = int(self.headers.get('Content-Length') or 0)
        if length > 72 * 1024:
            self.send_error(413, 'Request body too large')
            return
        body = self.rfile.read(length) if length else None
        headers = {k: v for k, v in self.headers.items()
                   if k.lower() in ('authorization', 'content-type', 'idempotency-key', 'accept')}
        headers['X-Forwarded-For'] = self.client_address[0]
        try:
            conn = http.client.HTTPConnection(*self.api, timeout=30)
            conn.request(self.command, self.path, body=body, headers=headers)
            answer = conn.getresponse()
            data = answer.read()
        except OSError:
            self.send_error(502, 'The boards service cannot be reached')
            return
        self.send_response(answer.status)
        for k in ('Content-Type', 'Retry-After'):
            if answer.getheader(k):
                self.send_header(k, answer.getheader(k))
        self.send_header('Content-Length', str(len(data)))
        self.send_header('Cache-Control', 'no-store')
        self.end_headers()
        self.wfile.write(data)

    def do_POST(self):
        if self.api and self.path.startswith('/v1/'):
            self.proxy()
        else:
            self.send_error(405, 'Method not allowed')

    do_PATCH = do_POST

    def do_GET(self, head=False):
        if self.api and self.path.startswith('/v1/') and not head:
            self.proxy()
            return
        full = self.resolve()
        if full is None:
            self.send_error(404, 'Not found')
            return
        name = os.path.basename(full)
        accepted = self.headers.get('Accept-Encoding', '')
        send, encoding = full, None
        for suffix, enc in (('.br', 'br'), ('.gz', 'gzip')):
            if enc in accepted and os.path.isfile(full + suffix):
                send, encoding = full + suffix, enc
                break
        tag, st = entity_tag(send)
        modified = email.utils.formatdate(st.st_mtime, usegmt=True)
        inm = self.headers.get('If-None-Match')
        fresh = tag_matches(inm, tag)
        if inm is None and not fresh:
            since = self.headers.get('If-Modified-Since')
            try:
                fresh = since is not None and \
                    int(st.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError, IndexError, OverflowError):
                fresh = False
        self.send_response(304 if fresh else 200)
        self.send_header('ETag', tag)
        self.send_header('Last-Modified', modified)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', 'public, max-age=31536000, immutable'
                         if HASHED.search(name) else 'no-cache')
        if fresh:
            self.end_headers()
            return
        self.send_header('Content-Type', TYPES.get(os.path.splitext(name)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(st.st_size))
        self.send_header('X-Content-Type-Options', 'nosniff')
        if encoding:
            self.send_header('Content-Encoding', encoding)
        if name == 'index.html':
            with open(full, encoding='utf-8', errors='replace') as page:
                links = [f'<{m[1]}>; rel=preload; as={m[2]}' + ('; crossorigin' if m[3] else '')
                         for m in PRELOAD.finditer(page.read())]
            if links:
                self.send_header('Link', ', '.join(links))
        self.end_headers()
        if not head:
            with open(send, 'rb') as f:
                self.wfile.write(f.read())

    def do_HEAD(self):
        self.do_GET(head=True)

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            sys.stderr.write('%s %s\n' % (self.address_string(), fmt % args))


class Server(http.server.ThreadingHTTPServer):
    """A thread per connection, at most `slots` of them at once: accepting waits for a free
    slot, so a flood of connections queues in the kernel instead of growing threads."""
    daemon_threads = True
    quiet = False
    slots = threading.BoundedSemaphore(64)

    def process_request(self, request, client_address):
        self.slots.acquire()
        try:
            super().process_request(request, client_address)
        except BaseException:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('folder')
    ap.add_argument('--host', default='127.0.0.1',
                    help='address to listen on (default 127.0.0.1: this computer only; '
                         '0.0.0.0 lets phones on the same network connect)')
    ap.add_argument('--port', type=int, default=8080)
    ap.add_argument('--quiet', action='store_true', help='no line per request')
    ap.add_argument('--timeout', type=float, default=10,
                    help='seconds a connection may stay idle or half-sent (default 10)')
    ap.add_argument('--max-connections', type=int, default=64,
                    help='connections served at once (default 64)')
    ap.add_argument('--api', help='http://HOST:PORT of keystrike-server, for /v1/')
    a = ap.parse_args()
    if a.timeout <= 0 or a.max_connections < 1:
        sys.exit('serve: --timeout must be above 0 and --max-connections at least 1')
    Handler.timeout = a.timeout
    Server.slots = threading.BoundedSemaphore(a.max_connections)
    if a.api:
        split = urllib.parse.urlsplit(a.api)
        Handler.api = (split.hostname, split.port or 80)
    Handler.root = os.path.realpath(a.folder)
    if not os.path.isfile(os.path.join(Handler.root, 'index.html')):
        sys.exit(f'serve: {a.folder} has no index.html')
    Server.address_family = socket.AF_INET6 if ':' in a.host else socket.AF_INET
    try:
        server = Server((a.host, a.port), Handler)
    except OSError as e:
        sys.exit(f'serve: cannot listen on {a.host}:{a.port}: {e.strerror}')
    server.quiet = a.quiet
    port = server.server_address[1]
    shown = f'[{a.host}]' if ':' in a.host else a.host
    if a.host in ('0.0.0.0', '::'):
        print(f'Serving Keystrike on every network address of this computer, port {port}:')
        print(f'  here:      http://localhost:{port}/')
        print(f'  on a phone on the same network: http://<this computer\'s address>:{port}/')
    else:
        print(f'Serving Keystrike at http://{shown}:{port}/')
        if a.host.startswith('127.') or a.host in ('localhost', '::1'):
            print('  (this computer only; --host 0.0.0.0 lets a phone on the same network open it)')
    print('Offline play and installing need https:// or localhost; Ctrl+C stops.', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
