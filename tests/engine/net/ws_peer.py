#!/usr/bin/env python3
"""An independent WebSocket peer for the engine's socket tests, on 127.0.0.1 and a free port.

Prints the port on the first line, then serves until its standard input closes (so it never
outlives the test that started it). The path picks the behaviour:
  /echo   sends every text back
  /push   sends "welcome" and "second" on open, then echoes
  /close  echoes until it gets "bye", then closes with 4001 "done"
  /flood  sends "m0", "m1", ... until the client goes away
With --tls CERT KEY it speaks wss.
"""
import asyncio
import ssl
import sys

import websockets


async def handler(ws, path=None):
    path = path or ws.path
    try:
        if path == "/push":
            await ws.send("welcome")
            await ws.send("second")
        if path == "/flood":
            n = 0
            while n < 1_000_000:
                await ws.send("m%d" % n)
                n += 1
            return
        async for message in ws:
            if path == "/close" and message == "bye":
                await ws.close(4001, "done")
                return
            await ws.send(message)
    except websockets.ConnectionClosed:
        pass


async def main():
    context = None
    if len(sys.argv) == 4 and sys.argv[1] == "--tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
    async with websockets.serve(handler, "127.0.0.1", 0, ssl=context, max_size=None) as server:
        port = server.sockets[0].getsockname()[1]
        print(port, flush=True)
        loop = asyncio.get_running_loop()
        await loop.run_in_executor(None, sys.stdin.read)


asyncio.run(main())
