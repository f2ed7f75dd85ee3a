// A loopback analytics collector for the page's uploads: takes POSTed JSON bodies on any path,
// answers the browser's cross-origin checks, and keeps what came in.
import { createServer } from 'node:http';

export class Collector {
  static async start() {
    const collector = new Collector();
    await new Promise((resolve, reject) => {
      collector.server.once('error', reject);
      collector.server.listen(0, '127.0.0.1', resolve);
    });
    return collector;
  }

  constructor() {
    this.bodies = [];
    this.preflights = 0;
    this.server = createServer((request, response) => {
      // The page is served from another port: another origin, so the browser asks first.
      response.setHeader('Access-Control-Allow-Origin', request.headers.origin ?? '*');
      response.setHeader('Access-Control-Allow-Methods', 'POST');
      response.setHeader('Access-Control-Allow-Headers', request.headers['access-control-request-headers'] ?? '');
      response.setHeader('Cross-Origin-Resource-Policy', 'cross-origin');
      if (request.method === 'OPTIONS') {
        ++this.preflights;
        response.writeHead(204).end();
        return;
      }
      const chunks = [];
      request.on('data', (chunk) => chunks.push(chunk));
      request.on('end', () => {
        try {
          this.bodies.push(JSON.parse(Buffer.concat(chunks).toString('utf8')));
        } catch {
          this.bodies.push({ unreadable: Buffer.concat(chunks).length });
        }
        response.writeHead(200, { 'Content-Type': 'application/json' }).end('{"code":200}');
      });
    });
  }

  get url() {
    return `http://127.0.0.1:${this.server.address().port}/events`;
  }

  events() {
    return this.bodies.flatMap((body) => (Array.isArray(body.events) ? body.events : []));
  }

  stop() {
    this.server.closeAllConnections?.();
    return new Promise((resolve) => this.server.close(resolve));
  }
}
