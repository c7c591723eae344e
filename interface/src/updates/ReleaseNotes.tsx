import { parseReleaseNotes, type Span } from './release-notes';

function Spans({ spans }: { spans: Span[] }) {
  return (
    <>
      {spans.map((span, index) =>
        span.mark === 'bold' ? (
          <strong key={index} className="font-medium text-foreground">
            {span.text}
          </strong>
        ) : span.mark === 'italic' ? (
          <em key={index}>{span.text}</em>
        ) : (
          <span key={index}>{span.text}</span>
        ),
      )}
    </>
  );
}

/** The notes' blocks as elements; the text never becomes markup. */
export function ReleaseNotes({ raw }: { raw: string }) {
  return (
    <div className="space-y-2">
      {parseReleaseNotes(raw).map((block, index) =>
        block.kind === 'list' ? (
          <ul key={index} className="list-disc space-y-1 pl-5 text-sm text-muted-foreground">
            {block.items.map((item, itemIndex) => (
              <li key={itemIndex}>
                <Spans spans={item} />
              </li>
            ))}
          </ul>
        ) : (
          <p key={index} className="text-sm leading-relaxed text-muted-foreground">
            <Spans spans={block.spans} />
          </p>
        ),
      )}
    </div>
  );
}
