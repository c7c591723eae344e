import { cn } from '@/lib/cn';

/** The product's word mark; fixed colours, independent of the brand theme. */
export function BrandLogo({ className }: { className?: string }) {
  return (
    <svg
      role="img"
      aria-label="Tarvane Admin"
      viewBox="11 95 1135 186"
      xmlns="http://www.w3.org/2000/svg"
      className={cn('h-[30px] w-auto shrink-0', className)}
    >
      <path
        d="M11 131a36 36 0 0 1 36-36h114a36 36 0 0 1 36 36v114a36 36 0 0 1-36 36H47a36 36 0 0 1-36-36Z"
        fill="#4f46e5"
      />
      <path d="M56 142h96v26h-35v77H91v-77H56Z" fill="#ffffff" />
      <text
        x="225"
        y="236"
        fill="#0f172a"
        fontFamily="Inter, sans-serif"
        fontSize="150"
        fontWeight="800"
        letterSpacing="-4"
      >
        Tarvane
      </text>
      <text x="842" y="236" fill="#4f46e5" fontFamily="Inter, sans-serif" fontSize="96" fontWeight="600">
        Admin
      </text>
    </svg>
  );
}
