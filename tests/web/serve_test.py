"""tools/web/serve.py against real sockets on 127.0.0.1: what it serves and what it refuses,
revalidation (ETag, 304), keep-alive, and that half-sent requests neither pile up threads
nor keep other players out. Every wait is bounded; the server is stopped by its PID."""
import http.client
import os
import re
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SERVE = os.path.join(HERE, '..', '..', 'tools', 'web', 'serve.py')
TIMEOUT = 1.0
SLOTS = 4


def threads_of(pid):
    with open(f'/proc/{pid}/status') as f:
        return int(re.search(r'^Threads:\s+(\d+)', f.read(), re.M).group(1))


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        dist = os.path.join(cls.work.name, 'dist')
        os.mkdir(dist)
        with open(os.path.join(dist, 'index.html'), 'w') as f:
            f.write('<!doctype html><title>k</title>')
        with open(os.path.join(dist, 'keystrike.wasm'), 'wb') as f:
            f.write(b'\0asm' + bytes(1000))
        with open(os.path.join(dist, '.hidden'), 'w') as f:
            f.write('no')
        with open(os.path.join(cls.work.name, 'secret'), 'w') as f:
            f.write('outside')
        os.symlink(os.path.join(cls.work.name, 'secret'), os.path.join(dist, 'link'))
        cls.proc = subprocess.Popen(
            [sys.executable, SERVE, dist, '--port', '0', '--quiet', '--timeout', str(TIMEOUT),
             '--max-connections', str(SLOTS)], stdout=subprocess.PIPE, text=True)
        line = cls.proc.stdout.readline()
        m = re.search(r'http://127\.0\.0\.1:(\d+)/', line)
        if not m:
            cls.tearDownClass()
            raise RuntimeError('the server did not start: ' + line)
        cls.port = int(m.group(1))

    @classmethod
    def tearDownClass(cls):
        if cls.proc.poll() is None:
            cls.proc.terminate()
            cls.proc.wait(timeout=10)
        cls.work.cleanup()

    def connect(self):
        return http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)

    def get(self, path, headers=None, conn=None):
        c = conn or self.connect()
        c.request('GET', path, headers=headers or {})
        r = c.getresponse()
        body = r.read()
        if conn is None:
            c.close()
        return r, body

    def test_serves_the_folder_only(self):
        r, body = self.get('/keystrike.wasm')
        self.assertEqual(r.status, 200)
        self.assertEqual(r.getheader('Content-Type'), 'application/wasm')
        self.assertEqual(len(body), 1004)
        for path in ('/../secret', '/%2e%2e/secret', '/..%2fsecret', '/.hidden', '/link',
                     '/index.html%00', '/nothing-here'):
            with self.subTest(path=path):
                r, body = self.get(path)
                self.assertEqual(r.status, 404)
                self.assertNotIn(b'outside', body)

    def test_revalidation_answers_304_without_a_body(self):
        r, _ = self.get('/keystrike.wasm')
        tag, modified = r.getheader('ETag'), r.getheader('Last-Modified')
        self.assertTrue(tag and tag.startswith('"'))
        self.assertTrue(modified)
        for headers in ({'If-None-Match': tag}, {'If-None-Match': 'W/' + tag},
                        {'If-None-Match': '"other", ' + tag}, {'If-Modified-Since': modified}):
            with self.subTest(headers=headers):
                r, body = self.get('/keystrike.wasm', headers)
                self.assertEqual(r.status, 304)
                self.assertEqual(body, b'')
                self.assertEqual(r.getheader('ETag'), tag)
        for headers in ({'If-None-Match': '"other"'}, {'If-Modified-Since': 'not a date'}):
            with self.subTest(headers=headers):
                r, body = self.get('/keystrike.wasm', headers)
                self.assertEqual(r.status, 200)
                self.assertEqual(len(body), 1004)

    def test_keeps_a_connection_for_several_requests(self):
        c = self.connect()
        try:
            for path in ('/', '/keystrike.wasm', '/nothing-here', '/index.html'):
                r, _ = self.get(path, conn=c)
                self.assertEqual(r.version, 11)
            self.assertEqual(r.status, 200)
        finally:
            c.close()

    def test_half_sent_requests_time_out_and_never_lock_others_out(self):
        before = threads_of(self.proc.pid)
        stalled = []
        try:
            for _ in range(SLOTS * 5):
                s = socket.create_connection(('127.0.0.1', self.port), timeout=10)
                s.sendall(b'GET /index.html HTTP/1.1\r\nHost: x\r\n')  # never finished
                stalled.append(s)
            time.sleep(0.3)
            self.assertLessEqual(threads_of(self.proc.pid), before + SLOTS)
            # Each stalled connection is closed after the timeout, so a real request gets
            # through once the queue ahead of it has timed out.
            start = time.monotonic()
            r, _ = self.get('/')
            self.assertEqual(r.status, 200)
            self.assertLess(time.monotonic() - start, 10)
            for s in stalled:
                s.settimeout(10)
                self.assertEqual(s.recv(1024), b'')  # closed by the server
        finally:
            for s in stalled:
                s.close()


if __name__ == '__main__':
    unittest.main(verbosity=2)
