#!/usr/bin/env python3
"""A stand-in for the analytics and game-center service, for tests and for a person.

Listens on 127.0.0.1 at a free port, printed on the first line of its output; ends when its
standard input closes. Every POST under /api/ must carry "Content-Type: application/json" and
then "Content-Encoding: deflate", a Content-Length and no chunked body; the body is inflated as
raw DEFLATE (a zlib- or gzip-wrapped body fails with 400) and parsed as the UTF-8 JSON {"P": ...}.
Each request prints one JSON line: {"path", "headers" (pairs in order), "P"} (or "form" for the
update check, "error" for a refused request). The answers are a minimal service's.

A control request, POST /control with {"mode": ...}, switches the answers of /api/ requests:
"normal", "hold" (never answer), "500", "nonjson", "error" ({"E":"x"}), or "body" with
"body": the text to answer.

    PARKING_BASE_URL=http://127.0.0.1:<port> scripts/run   # uploads to it
"""
import json
import sys
import threading
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ANSWERS = {
    "/api/report/upload": {"P": {"hbTime": 0}},
    "/api/report/alive": {"P": True},
    "/api/feedback/redpoint": {"P": False},
    "/api/order/getlist": {"P": []},
    "/api/order/getpayresult": {"P": []},
    "/api/order/createorder": {"P": {"usPrice": 0.99, "cnPrice": 6, "orderId": "T1"}},
}
UPDATE_CHECK = "/api/update/check"

lock = threading.Lock()
mode = {"mode": "normal", "body": ""}
stopping = threading.Event()


def emit(record):
    with lock:
        sys.stdout.write(json.dumps(record, ensure_ascii=False, separators=(",", ":")) + "\n")
        sys.stdout.flush()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, text, content_type="application/json"):
        data = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def refuse(self, path, headers, why):
        emit({"path": path, "headers": headers, "error": why})
        self.answer(400, why, "text/plain")

    def read_body(self):
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            return None, "chunked body"
        length = self.headers.get("Content-Length")
        if length is None or not length.isdigit():
            return None, "no Content-Length"
        return self.rfile.read(int(length)), None

    def do_GET(self):
        self.answer(404, "not found", "text/plain")

    def do_POST(self):
        path = urllib.parse.urlsplit(self.path).path
        headers = [[k, v] for k, v in self.headers.items()]
        body, why = self.read_body()
        if why:
            self.close_connection = True
            return self.refuse(path, headers, why)
        if path == "/control":
            order = json.loads(body.decode("utf-8"))
            with lock:
                mode["mode"] = order.get("mode", "normal")
                mode["body"] = order.get("body", "")
            return self.answer(200, "{}")
        if path == UPDATE_CHECK:
            form = urllib.parse.parse_qs(body.decode("utf-8"), keep_blank_values=True)
            emit({"path": path, "headers": headers, "form": {k: v[0] for k, v in form.items()}})
            return self.answer(200, json.dumps({"P": {"Type": 0, "Patches": {}}}))
        if not path.startswith("/api/"):
            return self.answer(404, "not found", "text/plain")
        names = [k.lower() for k, _ in headers]
        if "content-type" not in names or "content-encoding" not in names:
            return self.refuse(path, headers, "missing Content-Type or Content-Encoding")
        if names.index("content-type") > names.index("content-encoding"):
            return self.refuse(path, headers, "Content-Encoding before Content-Type")
        if self.headers.get("Content-Type") != "application/json":
            return self.refuse(path, headers, "Content-Type is not application/json")
        if self.headers.get("Content-Encoding") != "deflate":
            return self.refuse(path, headers, "Content-Encoding is not deflate")
        try:
            text = zlib.decompress(body, -15).decode("utf-8")
            request = json.loads(text)
        except (zlib.error, UnicodeDecodeError, ValueError) as e:
            return self.refuse(path, headers, "body is not raw DEFLATE of UTF-8 JSON: %s" % e)
        if not isinstance(request, dict) or list(request.keys()) != ["P"]:
            return self.refuse(path, headers, "body is not {\"P\": ...}")
        emit({"path": path, "headers": headers, "P": request["P"], "text": text})
        with lock:
            current, given = mode["mode"], mode["body"]
        if current == "hold":
            stopping.wait()
            self.close_connection = True
            return None
        if current == "500":
            return self.answer(500, "{\"E\":\"server\"}")
        if current == "nonjson":
            return self.answer(200, "not json", "text/plain")
        if current == "error":
            return self.answer(200, "{\"E\":\"x\"}")
        if current == "body":
            return self.answer(200, given)
        return self.answer(200, json.dumps(ANSWERS.get(path, {"P": {}})))


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdout.write("%d\n" % server.server_address[1])
    sys.stdout.flush()
    for _ in sys.stdin:
        pass
    stopping.set()
    server.shutdown()


if __name__ == "__main__":
    main()
