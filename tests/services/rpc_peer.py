#!/usr/bin/env python3
"""An independent RPC peer for the WebSocket RPC client's tests, on 127.0.0.1 and a free port.

Written from the frame table alone: every frame is one JSON object whose "T" names its kind
(Req, Push, Resp, Ping, Pong, Kill). Started with --key KEY --iv IV, every frame is AES-CBC with
zero padding, as Base64 text. With --tls CERT KEYFILE it speaks wss.

Prints the port on the first line, then one line per frame received: "recv " and the frame as
compact JSON (keys sorted), or "bad " and the text for a frame it cannot read (--quiet: nothing,
for a reader that does not read them). Serves until its standard input closes. The path picks the behaviour:
  /echo       a "Resp" with the request's "P" for each "Req", a "Pong" for each "Ping"
  /hold       the same, but every "Resp" is kept until the client pushes "Peer.Release"
  /silent     sends nothing, until the client pushes "Peer.Say": then one "Push"
  /serverreq  on open: Req Chat.Send, Req Chat.Fail, Req Nope.Nothing, Push Chat.Note, a Ping
              with "P":123 and one without "P"; then answers nothing
  /kill       a "Kill" with "R":"maintenance" after the first frame ("/kill?bad": "R":5)
  /garbage    unreadable frames first, then behaves as /echo
  /big        one frame of 2 MiB on open, then as /echo
  /flood      pushes "Flood.Tick" with "P":{"n":0..N-1} as fast as it can (N from ?n=, default
              20000), then as /echo
"""
import argparse
import asyncio
import base64
import json
import ssl
import sys

import websockets

ARGS = None


def cipher():
    from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

    return Cipher(algorithms.AES(ARGS.key.encode()), modes.CBC(ARGS.iv.encode()))


def encode(obj):
    text = json.dumps(obj, separators=(",", ":"), ensure_ascii=False)
    return seal(text)


def seal(text):
    if not ARGS.key:
        return text
    data = text.encode()
    data += b"\0" * (-len(data) % 16)
    enc = cipher().encryptor()
    return base64.b64encode(enc.update(data) + enc.finalize()).decode()


def decode(text):
    if ARGS.key:
        data = base64.b64decode(text, validate=True)
        dec = cipher().decryptor()
        text = (dec.update(data) + dec.finalize()).rstrip(b"\0").decode()
    obj = json.loads(text)
    if not isinstance(obj, dict):
        raise ValueError("not an object")
    return obj


def say(line):
    if not ARGS.quiet:
        print(line, flush=True)


async def handler(ws, path=None):
    path = path or ws.path
    route, _, query = path.partition("?")
    held = []
    answered = route != "/silent"
    try:
        if route == "/serverreq":
            await ws.send(encode({"T": "Req", "ID": 1, "A": "Chat.Send", "P": {"text": "hi"}}))
            await ws.send(encode({"T": "Req", "ID": 2, "A": "Chat.Fail", "P": {}}))
            await ws.send(encode({"T": "Req", "ID": 3, "A": "Nope.Nothing"}))
            await ws.send(encode({"T": "Push", "ID": 4, "A": "Chat.Note", "P": {"n": 1}}))
            await ws.send(encode({"T": "Ping", "P": 123}))
            await ws.send(encode({"T": "Ping"}))
            answered = False
        elif route == "/garbage":
            await ws.send(seal("not json"))
            await ws.send(seal("[1,2]"))
            await ws.send(seal('{"ID":1}'))
            await ws.send(seal('{"T":5}'))
            await ws.send(seal('{"T":"Resp","ID":"7"}'))
            await ws.send(seal('{"T":"Pong","P":"x"}'))
            await ws.send(seal('{"T":"Req","ID":8}'))
            await ws.send("%%% not base64 %%%")
        elif route == "/big":
            await ws.send(encode({"T": "Push", "ID": 1, "A": "Big.Blob", "P": {"b": "x" * (2 << 20)}}))
        elif route == "/flood":
            count = int(query[2:]) if query.startswith("n=") else 20000
            for n in range(count):
                await ws.send(encode({"T": "Push", "ID": n + 1, "A": "Flood.Tick", "P": {"n": n}}))
        killed = False
        async for message in ws:
            try:
                frame = decode(message)
            except Exception:
                say("bad " + message)
                continue
            say("recv " + json.dumps(frame, separators=(",", ":"), sort_keys=True,
                                     ensure_ascii=False))
            kind = frame.get("T")
            if route == "/kill" and not killed:
                killed = True
                await ws.send(encode({"T": "Kill", "R": 5 if query == "bad" else "maintenance"}))
                continue
            if kind == "Push" and frame.get("A") == "Peer.Release":
                for reply in held:
                    await ws.send(encode(reply))
                held.clear()
            elif kind == "Push" and frame.get("A") == "Peer.Say":
                await ws.send(encode({"T": "Push", "ID": 1, "A": "Peer.Said", "P": {}}))
            elif not answered:
                continue
            elif kind == "Ping":
                await ws.send(encode({"T": "Pong", "P": frame.get("P")}))
            elif kind == "Req":
                reply = {"T": "Resp", "ID": frame["ID"], "P": frame.get("P")}
                if route == "/hold":
                    held.append(reply)
                else:
                    await ws.send(encode(reply))
    except websockets.ConnectionClosed:
        pass


async def main():
    context = None
    if ARGS.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(ARGS.tls[0], ARGS.tls[1])
    async with websockets.serve(handler, "127.0.0.1", 0, ssl=context, max_size=None) as server:
        print(server.sockets[0].getsockname()[1], flush=True)
        await asyncio.get_running_loop().run_in_executor(None, sys.stdin.read)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--key", default="")
    parser.add_argument("--iv", default="")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEYFILE"))
    parser.add_argument("--quiet", action="store_true")
    ARGS = parser.parse_args()
    asyncio.run(main())
