#!/usr/bin/env python3
"""Serves one folder (dist/) over HTTP and nothing outside it: no directory listings, no
paths that leave the folder. Sends the pre-compressed copy (.br, .gz) of a file when the
browser accepts it, with the right types for WebAssembly and the manifest. The page and
the service worker are always revalidated, so a new version is seen at once. With --api URL,
requests under /v1/ go to the online boards' service (keystrike-server) at URL, so that the
page and the boards share one origin."""
import argparse
import http.client
import http.server
import os
import socket
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json',
}
REVALIDATE = {'index.html', 'sw.js', 'keystrike-page.js', 'manifest.webmanifest'}
# Fetched by the page's script as it starts (keystrike-page.js), the same way: with the
# page's credentials, hence "crossorigin".
PRELOAD = ['keystrike.wasm', 'keystrike.data']


class Handler(http.server.BaseHTTPRequestHandler):
    root = ''
    server_version = 'keystrike-serve'
    sys_version = ''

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
        size = os.path.getsize(send)
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(name)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(size))
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('X-Content-Type-Options', 'nosniff')
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Cache-Control', 'no-cache' if name in REVALIDATE else 'max-age=300')
        if name == 'index.html':
            folder = os.path.dirname(full)
            links = [f'<{p}>; rel=preload; as=fetch; crossorigin' for p in PRELOAD
                     if os.path.isfile(os.path.join(folder, p))]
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
    daemon_threads = True
    quiet = False


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('folder')
    ap.add_argument('--host', default='127.0.0.1',
                    help='address to listen on (default 127.0.0.1: this computer only; '
                         '0.0.0.0 lets phones on the same network connect)')
    ap.add_argument('--port', type=int, default=8080)
    ap.add_argument('--quiet', action='store_true', help='no line per request')
    ap.add_argument('--api', help='http://HOST:PORT of keystrike-server, for /v1/')
    a = ap.parse_args()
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
